#pragma once
// A horizontal track with a round knob that the user drags to pick a number from uiMin to
// uiMax in steps of uiInterval. Every drag update notifies the owner (who reads uiValue); the
// click sounds when the value has changed since the last click; uiUpdateLabel mirrors the value.

#include "ui/core/ui_defaults.h"

namespace ui {

class ui_slider : public ui_defaults {
 public:
  using Base = ui_defaults;
  static constexpr std::string_view kind_name = "ui_slider";

  double uiMin = 1;
  double uiMax = 100;
  double uiInterval = 5;  // 0 leaves the value unstepped
  double uiValue = 50;
  double uiLineWidth = 5;
  double uiSelectSize = 0;      // knob radius: h div 2 at creation
  int uiBackColor2 = 16711680;  // track bottom; 0 means the same as uiBackColor
  int uiHiliteColor2 = 8421376;
  int uiSlideSprite = -1;  // an image to draw as the knob, -1 the shaded circle
  InstanceId uiUpdateLabel = noone;

  int mouse_move = 0;  // the knob is being dragged
  double select_xpos = 0, select_ypos = 0;
  double last_per = 0;  // the value at the last click

  void on_create() override;
  void on_pointer_pressed() override;
  void on_pointer_held() override;
  void on_pointer_released() override;
  void on_user(int n, InstanceId other) override;  // 0: the drag update; others to the base
  void on_draw() override;

  void drag_update();
  // A size applied also resizes the knob, unless its radius was set.
  void apply_requested_size() override;

 private:
  double own_radius = 0;  // the radius the slider gave its knob itself, last
};

}  // namespace ui
