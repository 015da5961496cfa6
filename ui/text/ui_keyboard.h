#pragma once
// The toolkit's touch keyboard: one board per screen that serves every edit box there. It lays
// out animated-button keys over the bottom part of the screen, slides up when an edit box takes
// the focus (lifting the screen when that box would be covered) and away again when the focus
// leaves the edit boxes or its hide key is pressed, and hands every key to the focused box. It
// knows three states: lower case, shifted (once, or caps lock after a quick double tap) and
// symbols.
//
// User events: 0 a key was pressed (the key is the other party), 1 lay out, 2 hide, 3 label the
// keys, 4 show, 5 destroy the keys, 6 notify the owner (sent after Enter, no click sound).

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "ui/core/pointer_block.h"
#include "ui/core/ui_defaults.h"

namespace ui {

class ui_button_ani;

// Makes edit boxes that take the focus ask every keyboard of their scene to show. Creating a
// keyboard installs it; calling it again is harmless.
void install_keyboard_request();

// The board itself or one of its keys: a modal dialog leaves them to serve its entry fields.
bool is_keyboard_part(const ui_defaults& control);

class ui_keyboard : public ui_defaults {
 public:
  using Base = ui_defaults;
  static constexpr std::string_view kind_name = "ui_keyboard";

  // Rows are numbered 1 to 3 (the space row is 4); index 0 is unused.
  int uiBackColor2 = 8388608;
  double uiSetDepth = -99999;
  double uiKeyboardHeight = 270;  // at the 800 x 600 reference size
  std::array<std::string, 4> uiRow{"", "qwertyuiop", "asdfghjkl", "zxcvbnm,."};
  std::array<std::string, 4> uiRowShift{"", "QWERTYUIOP", "ASDFGHJKL", "ZXCVBNM<>"};
  std::array<std::string, 4> uiRowAlt{"", "1234567890", "!@$%&-+()", "[]~\\/:;'\"_=?"};
  std::array<double, 4> uiRowStartX{0, 10, 30, 130};
  std::array<double, 4> uiRowSpacingX{0, 0, 0, 0};
  std::array<double, 5> uiRowStartY{0, 1, 1, 1, 1};  // the layout writes each row's top
  std::string uiStateStr = "?123", uiStateStrAlt = "ABC";
  std::string uiBackStr, uiShiftStr, uiEnterStr, uiHideStr;  // "" shows the key's icon
  int uiKeyBackColor = 12632256, uiKeyBackColor2 = 12632256;
  int uiKeyTextColor = 0;
  int uiKeyDownColor = 65535;
  int uiSKeyBackColor = 4210752, uiSKeyBackColor2 = 4210752;
  int uiSKeyTextColor = 65535;
  int uiSKeyDownColor = 8421376;
  int uiTouchKey = 1;
  double uiBackScale = 0.85;
  int uiKeySprite = -1;
  double uiKeySpriteScale = 0.8;
  int uiKeyboardShow = 0, uiKeyboardHide = 0;  // requests, acted on at the next step

  // State.
  int curState = 0;  // 0 lower case, 1 shifted, 2 symbols
  int cap_lock = 0;
  int64_t last_stime = -1;  // microseconds of the last slow shift tap; -1 none yet
  double guiSlide = 0;      // how far the screen is lifted
  double boardy = 0, boardh = 0;
  double xfc = 1, yfc = 1;
  double linespacing = 5;
  int initkeys = 1;

  // The keys: letter keys row by row, then the six special keys.
  std::array<std::vector<InstanceId>, 4> letter_keys;
  InstanceId shift_key = noone, space_key = noone, state_key = noone, back_key = noone,
             enter_key = noone, hide_key = noone;

  void on_create() override;
  void on_step() override;
  void on_user(int n, InstanceId other) override;
  void on_draw() override;
  void on_destroy() override;
  void on_screen_end() override;

 private:
  void key_pressed(InstanceId key);
  void layout();
  void hide();
  void label();
  void show();
  void destroy_keys();

  ui_button_ani* make_key();
  ui_button_ani* key(InstanceId id) const;
  std::vector<ui_button_ani*> own_keys() const;
  bool is_own_key(InstanceId id) const;
  class ui_editbox* focused_box() const;
  // Every control of the scene gets an eased move to (its x, y).
  void move_to(ui_defaults& c, double y);

  std::vector<InstanceId> lifted;  // the controls the last show moved up
  PointerBlock covered;            // the controls under the board while it is shown
};

}  // namespace ui
