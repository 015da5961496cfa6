#pragma once
// The modal message box: a title and a subtitle, up to four buttons, two optional entry fields
// (the second masked) and an optional check box, stacked vertically in a shaded body that sizes
// itself to them. The owner fills in the texts and sets uiShowDialog; while shown the dialog
// sits in front of every other control and the rest of the screen ignores the pointer, all but
// the on-screen keyboard, which serves its entry fields. A button press fades it out, leaves
// the button's number in uiDialogResult and notifies the owner, who reads the fields'
// uiTextValue and the check box's `checked`.
//
// User events: 0 a part button was released (the button is the other party), 1 lays the parts
// out, 3 makes the screen modal, 4 releases it.

#include <array>
#include <string>

#include "ui/core/pointer_block.h"
#include "ui/core/ui_defaults.h"

namespace ui {

class ui_dialog : public ui_defaults {
 public:
  using Base = ui_defaults;
  static constexpr std::string_view kind_name = "ui_dialog";

  int uiBackColor2 = 8388608;   // body edge; 0 means the same as uiBackColor
  int uiShadowColor = 4210752;  // drop shadow of the body
  int uiDialogSprite = -1;      // image over the body, -1 none
  int uiSpriteIndex = 0;        // its sub-image
  double uiSpriteScale = 1;     // 0 stretches the image over the body
  double uiDialogWidth = 0;     // width of the dialog; its own width at creation
  double uiDialogPosX = -1;     // fixed left edge; -1 centres on the screen
  double uiDialogPosY = -1;     // fixed top edge; -1 centres on the screen
  int uiDialogResult = -1;      // 1 to 4: the button last pressed
  int uiNumButtons = 4;         // buttons with a text, counted by the layout
  double uiButtonHeight = 50;   // button height, given to the buttons at creation
  int uiDrawRounded = 1;        // 0 draws square corners
  int uiShowDialog = 0;         // 1 shows the dialog at the next step
  int uiSetModal = 0;           // 1 while the dialog holds the screen
  int panelfocused = 0;         // the modal state is in force

  // The parts, created with the dialog and destroyed with it.
  InstanceId uiTitle = noone;     // ui_label
  InstanceId uiSubTitle = noone;  // ui_label
  InstanceId uiEditBox1 = noone;  // ui_editbox, tab order 90001
  InstanceId uiEditBox2 = noone;  // ui_editbox, masked, tab order 90002
  InstanceId uiCheckBox = noone;  // ui_checkbox
  InstanceId uiButtons1 = noone, uiButtons2 = noone, uiButtons3 = noone, uiButtons4 = noone;

  void on_create() override;
  void on_step() override;
  void on_draw() override;
  void on_user(int n, InstanceId other) override;
  void on_destroy() override;

  void layout();         // user event 1
  void make_modal();     // user event 3
  void release_modal();  // user event 4

 private:
  std::array<InstanceId, 4> buttons() const {
    return {uiButtons1, uiButtons2, uiButtons3, uiButtons4};
  }
  void button_pressed(InstanceId button);
  void hide_parts();

  PointerBlock blocked;  // what the modal state made deaf
};

}  // namespace ui
