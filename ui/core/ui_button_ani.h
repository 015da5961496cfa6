#pragma once
// The push button that shows the animator's effects: it scales with the pulse and pop offsets
// (optionally squashing like jelly), turns its image and caption with the wobble, fades its image,
// reacts to hovering, can show a second image while down, shrink its face inside its box, pin its
// caption, and show an enlarged key cap above itself while pressed (the on-screen keyboard).

#include "ui/core/ui_button.h"

namespace ui {

class ui_button_ani : public PushButtonBase {
 public:
  using Base = ui_defaults;
  static constexpr std::string_view kind_name = "ui_button_ani";

  int uiButtonSpriteDown = -1;  // image while down; -1 keeps uiButtonSprite
  int uiSpriteIndexDown = 0;
  double uiSpriteAngle = 0;                     // rotation of image and caption, degrees
  double uiBackScale = 1;                       // face size relative to the box, centred in it
  int uiTextTrim = 1;                           // cut a caption that is too wide; 0 draws it whole
  int uiTextFixed = 0;                          // 1: caption unscaled and unrotated
  double uiTextFixedX = -1, uiTextFixedY = -1;  // caption offset from the box corner; -1 aligned
  int uiTouchKey = 0;  // while down, an enlarged key cap with the caption above the button

  void on_create() override;
  void on_draw() override;
  // The drawn face's box: a zoom grows and shrinks it about the unzoomed box's centre.
  platform::Box box() const override;

 protected:
  std::vector<PushButtonBase*> group_candidates() override;
  // The keyboard and the dialog name themselves as the target of their buttons.
  bool accepts_instance_target() const override { return true; }
};

}  // namespace ui
