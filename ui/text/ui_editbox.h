#pragma once
// The single-line text entry. By default the text is edited in place: typed characters and the
// on-screen keyboard's keys go in at a pulsing cursor, editing keys move and delete, a press
// puts the cursor under the pointer, the visible window scrolls to keep the cursor in view and
// an optional mask character hides the text. Tab and Shift+Tab (and the keyboard's Enter) move
// the focus along uiTabOrder. With in-place editing off and no event target, a press asks for
// the text (or a number) through the platform dialog instead.
//
// The on-screen keyboard hands over its input by setting keyboard_press ("back", "enter" or a
// text) and raising user event 1; user event 0 gives the box the focus.

#include <string>
#include <vector>

#include "ui/core/pointer_block.h"
#include "ui/core/ui_defaults.h"

namespace ui {

class ui_editbox : public ui_defaults {
 public:
  using Base = ui_defaults;
  static constexpr std::string_view kind_name = "ui_editbox";

  int uiInLineEditing = 1;
  int uiGetNumber = 0;
  int uiTextLimit = 999;
  int uiFocusColor = 8421504;
  int uiFocusTextColor = 16777215;
  int uiLabelTextColor = 16777215;
  int uiCursorColor = 16777215;
  double uiCursorWidth = 6;  // right end of the cursor bar; the bar starts 5 pixels in
  int uiPopupKeyboard = 1;
  int uiPopupOnly = 0;  // only the on-screen keyboard edits

  // Editing state.
  int cursor_pos = -1;        // characters before the cursor; -1 not placed
  int start_pos = 0;          // characters scrolled out to the left
  double set_mouse_pos = -1;  // pending press, pixels from the left edge; -1 none
  std::string keyboard_press;
  int repeat_delay = 2, repeat_last = 0;
  int keyboard_lasttab = 0;
  double curCursorPulse = 1, curCursorSpeed = 0.05;

  void on_create() override;
  void on_pointer_pressed() override;
  void on_key_pressed() override;  // Tab and Shift+Tab
  void on_step() override;         // held and released keys, then the keyboard request
  void on_dialog(const platform::AsyncEvent& e) override;
  void on_destroy() override;                      // gives back the pointer it took
  void on_user(int n, InstanceId other) override;  // 0 focus, 1 on-screen input
  void on_draw() override;

 private:
  void held_key();
  void take_focus();
  void focus_tab_order(int order);  // user event 0 on every control with that order
  void on_screen_input();
  void clamp();  // cut to uiTextLimit and keep the cursor and window inside the text
  // The keys held, in the order they went down: the last one is the key that repeats.
  std::vector<int> held_keys;
  // The controls made deaf while its dialog is open; any dialog reply gives them back.
  PointerBlock dialog_block;
};

}  // namespace ui
