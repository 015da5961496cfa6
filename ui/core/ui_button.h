#pragma once
// The push button: a rounded, shaded face with an optional image and a one-line caption. A press
// that began on it and is released on it clicks it one frame later (or after a short flash); the
// click toggles it or selects it in its radio group, notifies the owner and plays the click sound.

#include <string>
#include <vector>

#include "ui/core/ui_defaults.h"

namespace ui {

// What both push buttons (this one and the animated button) share: their properties and the
// press, hold, leave, release and click handling. Not a kind of its own; each button names
// ui_defaults as its base kind.
class PushButtonBase : public ui_defaults {
 public:
  int uiButtonState = 0;   // 0 up, 1 down (a toggle or radio button that is on)
  int uiIsToggle = 0;      // every click flips uiButtonState
  int uiButtonGroup = 0;   // radio group number, 0 none
  int uiButtonLocked = 0;  // takes no press, never draws pressed, never clicks
  int uiEnforceFocus = 1;  // a release clicks only when the press (or the focus) allowed it
  int uiPressFlash = 0;    // flash the face and click only after a third of a second
  int uiFlashButton = 0;   // the flash is running
  int uiFlashCounter = 0;  // never reset, so the flash phase carries over between clicks
  int uiButtonSprite = -1;
  int uiSpriteIndex = 0;
  int uiSpriteAlign = 1, uiSpriteAlignV = 1;
  double uiSpriteScale = 1;     // 0 stretches the image over the whole face
  int uiBackColor2 = 16711680;  // face edge; 0 means the same as uiBackColor
  int uiDownColor = 32768;      // face while down, and the flash
  int uiShadowColor = 8421504;
  int drawpress = 0;  // the pointer is pressing the button now
  int hasfocus = 0;   // the current press may click the button

  void on_create() override;
  void on_step() override;  // a press ends when the button stops listening
  void on_pointer_pressed() override;
  void on_pointer_held() override;
  void on_pointer_leave() override;
  void on_pointer_released() override;
  void on_countdown(int n) override;  // 0: the click

  bool is_down() const { return uiButtonState == 1 || drawpress == 1; }

 protected:
  // The buttons whose radio group this one shares: the live buttons of its own kind.
  virtual std::vector<PushButtonBase*> group_candidates() = 0;
  // Whether uiEventObject may name a single instance rather than an object kind.
  virtual bool accepts_instance_target() const = 0;
  void click();

  // Drawing helpers shared by both buttons, at the drawing opacity of the base pass.
  // Lights the face in the down colour 3 frames out of 5 (at 30 frames per second).
  void draw_flash(double x1, double y1, double x2, double y2);
  // Cuts a caption from the end until it plus one "X", times uiXscale, fits the width; a caption
  // is never cut below one character, and a single character that does not fit disappears.
  std::string fitted_caption(double width);
};

class ui_button : public PushButtonBase {
 public:
  using Base = ui_defaults;
  static constexpr std::string_view kind_name = "ui_button";

  // 0: a caption too wide for the face is cut. n > 0: it is never cut, but shrunk down to a
  // legible size, then set on two lines and so on up to n (the last try shrunk as far as it
  // must be); such a caption is shown as it stands, a "#" included.
  int uiWholeLines = 0;

  void on_draw() override;

 protected:
  std::vector<PushButtonBase*> group_candidates() override;
  bool accepts_instance_target() const override { return false; }
};

}  // namespace ui
