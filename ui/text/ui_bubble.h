#pragma once
// A speech-bubble pop-up: a box (a white rounded rectangle with a drop shadow, or a bubble
// image) that opens from its anchor point (its start position) towards one of four quadrants
// and shows a wrapped text through a label it owns. Setting uiTextValue shows the text; the
// bubble grows downward when the text needs more room, closes after a delay that grows with
// the text, or when tapped, and destroys itself (and its label) once it has faded or shrunk.
//
// User events: 0 shows the current text, 1 closes, 2 computes the text area.

#include <string>

#include "ui/core/ui_defaults.h"

namespace ui {

class ui_bubble : public ui_defaults {
 public:
  using Base = ui_defaults;
  static constexpr std::string_view kind_name = "ui_bubble";

  int uiBubblePos = 0;       // 0 above-right, 1 below-right, 2 below-left, 3 above-left
  int uiBubbleSprite = -1;   // bubble image; -1 draws rounded rectangles
  int uiSpriteIndex = 0;     // its sub-image
  double uiBubbleWidth = 0;  // the width taken at each show; the box width at creation
  int uiAutoSize = 1;        // resize to uiBubbleWidth at each show
  double uiBubbleMin = 50;   // least text-area height when the bubble has to grow
  int uiAutoDestroy = 1;     // close after max(30, characters x uiCloseFactor) frames
  double uiCloseFactor = 1;  // frames per character of that delay
  int uiKillPress = 1;       // close when the pointer is released over the bubble
  int uiFadeOnKill = 1;      // close by fading out; 0 by popping down
  int uiBackColor2 = 0;      // shadow colour
  // The text area, computed at each show: top-left corner on the screen, width and height.
  double uiTextPosX = 0, uiTextPosY = 0, uiTextWidth = 0, uiTextHeight = 0;

  InstanceId label = noone;  // the label that lays out and draws the text
  std::string last_st;       // the last text shown
  bool closing = false;

  void on_create() override;
  void on_step() override;
  void on_draw() override;
  void on_pointer_released() override;
  void on_countdown(int n) override;  // 0 closes; the rest go to the base
  void on_user(int n, InstanceId other) override;
  void on_destroy() override;
  void on_screen_end() override;

  void show();
  void close();
  void compute_text_area();

 private:
  void set_box_width(double w);
  void set_box_height(double h);
};

}  // namespace ui
