#include "ui/text/ui_keyboard.h"

#include <cmath>

#include "platform/render/renderer.h"
#include "platform/scene/scene.h"
#include "platform/time/clock.h"
#include "ui/core/control_text.h"
#include "ui/core/ui_ani_control.h"
#include "ui/core/ui_button_ani.h"
#include "ui/text/text_entry.h"
#include "ui/text/ui_editbox.h"

namespace ui {

namespace {

// The screen size that offsets and spacings are given for; layout() scales them to the real one.
constexpr double kReferenceWidth = 800, kReferenceHeight = 600;
// Two presses of shift closer together than half a second lock it.
constexpr int64_t kQuickShiftMicros = 500000;
constexpr int kIconImage = 0;
constexpr int kIconHide = 4, kIconBack = 6, kIconEnter = 7, kIconShift = 8;

// The character at `index` of a row, "" past its end.
std::string char_at(const std::string& row, size_t index) {
  // Rows can differ in length, so a key may have no character in the shifted or alternate row.
  const std::vector<std::string> chars = utf8_chars(row);
  return index < chars.size() ? chars[index] : std::string();
}

}  // namespace

void install_keyboard_request() {
  // The function captures nothing and looks the keyboards up at each request, so it does not
  // depend on the one that installed it. The flag is consumed in on_step().
  set_keyboard_request([](platform::Scene& scene) {
    for (ui_keyboard* k : scene.all<ui_keyboard>()) k->uiKeyboardShow = 1;
  });
}

// Keys are recognised by their anchor, which layout() sets to the board; any other control
// anchored to a keyboard counts as well.
bool is_keyboard_part(const ui_defaults& control) {
  if (dynamic_cast<const ui_keyboard*>(&control)) return true;
  return control.scene().find_as<ui_keyboard>(control.uiAnchor) != nullptr;
}

void ui_keyboard::on_create() {
  ui_defaults::on_create();
  uiBackColor = 16711680;
  uiEaseMoveType = 40;
  uiEaseMoveDur = 20;
  // Neither the board nor its keys take the focus: uiFocusID must go on naming the edit box while
  // keys are pressed.
  canfocus = 0;
  uiVisible = 0;
  install_keyboard_request();
  // Rows are numbered from 1 and element 0 stays unused. A key that could not be created is left
  // out, and layout() tries again.
  for (int r = 1; r <= 3; ++r)
    for (size_t i = 0; i < utf8_chars(uiRow[r]).size(); ++i)
      if (ui_button_ani* k = make_key()) letter_keys[r].push_back(k->id);
  for (InstanceId* special : {&shift_key, &space_key, &state_key, &back_key, &enter_key, &hide_key})
    if (ui_button_ani* k = make_key()) *special = k->id;
}

// New keys wait outside the screen until layout() places them.
ui_button_ani* ui_keyboard::make_key() { return scene().create<ui_button_ani>(-100, -100); }

// Null once the key is gone, which is why callers test the result.
ui_button_ani* ui_keyboard::key(InstanceId id) const { return scene().find_as<ui_button_ani>(id); }

std::vector<ui_button_ani*> ui_keyboard::own_keys() const {
  std::vector<ui_button_ani*> out;
  for (int r = 1; r <= 3; ++r)
    for (InstanceId id : letter_keys[r])
      if (ui_button_ani* k = key(id)) out.push_back(k);
  for (InstanceId id : {shift_key, space_key, state_key, back_key, enter_key, hide_key})
    if (ui_button_ani* k = key(id)) out.push_back(k);
  return out;
}

bool ui_keyboard::is_own_key(InstanceId id) const {
  for (ui_button_ani* k : own_keys())
    if (k->id == id) return true;
  return false;
}

// Null when nothing has the focus or when a control of another kind has it.
ui_editbox* ui_keyboard::focused_box() const { return scene().find_as<ui_editbox>(uiFocusID); }

// The target x is the present one, so the move is purely vertical.
void ui_keyboard::move_to(ui_defaults& c, double target_y) {
  c.uiMoveX = c.x;
  c.uiMoveY = target_y;
  c.uiAniMove = 1;
}

// --- handlers ---

void ui_keyboard::on_step() {
  // Returning here keeps a show request made in the same step for the next one, when the board has
  // its size and place.
  if (initkeys == 1) {
    initkeys = 0;
    layout();
    return;
  }
  if (uiKeyboardShow == 1) {
    uiKeyboardShow = 0;
    // A board still fading away counts as hidden, so a box focused during the slide-out still
    // gets its keyboard.
    if (uiVisible == 0 || uiFadeOut == 1) show();
    return;
  }
  // If show and hide are both requested, show runs first and hide follows a step later.
  if (uiKeyboardHide == 1) {
    uiKeyboardHide = 0;
    if (uiVisible == 1 && uiFadeOut == 0) hide();
    return;
  }
  if (uiVisible == 0) return;
  // take_focus() raises uiRefresh when the focus changes; the board leaves once the focus is no
  // longer on an edit box.
  if (uiRefresh == 1) {
    uiRefresh = 0;
    if (!focused_box() && uiFadeOut == 0) hide();
  }
}

void ui_keyboard::on_user(int n, InstanceId other) {
  switch (n) {
    case 0:
      key_pressed(other);
      break;
    case 1:
      layout();
      break;
    case 2:
      hide();
      break;
    case 3:
      label();
      break;
    case 4:
      show();
      break;
    case 5:
      destroy_keys();
      break;
    case 6:
      notify(false, true);
      break;
    default:
      ui_defaults::on_user(n, other);
      break;
  }
}

void ui_keyboard::key_pressed(InstanceId pressed) {
  ui_button_ani* k = key(pressed);
  if (!k) return;
  std::string t = k->uiTextValue;
  // The caption is markup, but the box escapes what it receives, so it must get the plain
  // character.
  if (t == "\\#") t = "#";
  ui_editbox* box = focused_box();
  if (!box) return;  // e.g. pressed during the slide-out

  const std::string& name = k->uiControlName;
  const auto hand_over = [&](const std::string& input) {
    // The text has to be in place before the event, since the box reads and clears it while
    // handling it.
    box->keyboard_press = input;
    scene().user_event(box, 1, id);
  };
  if (name == "key") {
    hand_over(t);
    // An unlocked shift serves a single character. The space bar is named "key" too and uses it up
    // as well.
    if (curState == 1 && cap_lock == 0) {
      curState = 0;
      label();
    }
  } else if (name == "back") {
    hand_over("back");
  } else if (name == "enter") {
    hand_over("enter");
    scene().user_event(this, 6, id);
  } else if (name == "shift") {
    // From plain, a first press shifts. A second one 0.3 s later sets the lock and clears
    // curState, so that the toggle below leaves it shifted. A press after the half second drops
    // the lock and returns to plain.
    const int64_t now = scene().micros();
    if (last_stime >= 0 && now - last_stime < kQuickShiftMicros) {
      cap_lock = 1;
      curState = 0;
    } else {
      cap_lock = 0;
      last_stime = now;
    }
    curState = curState == 0 ? 1 : 0;
    label();
  } else if (name == "state") {
    // Leaving the alternate characters restores shift only if it was locked; a single shift is
    // forgotten.
    if (curState == 2)
      curState = cap_lock == 1 ? 1 : 0;
    else
      curState = 2;
    label();
  } else if (name == "hide") {
    hide();
  }
}

void ui_keyboard::layout() {
  xfc = uiGUIWidth / kReferenceWidth;
  yfc = uiGUIHeight / kReferenceHeight;
  boardh = uiKeyboardHeight * yfc;
  boardy = uiGUIHeight - boardh;

  // A creator may have changed a row's length since creation: one key per character.
  for (int r = 1; r <= 3; ++r) {
    const size_t wanted = utf8_chars(uiRow[r]).size();
    while (letter_keys[r].size() > wanted) {
      scene().destroy(letter_keys[r].back());
      letter_keys[r].pop_back();
    }
    while (letter_keys[r].size() < wanted) {
      ui_button_ani* k = make_key();
      if (!k) break;
      letter_keys[r].push_back(k->id);
    }
  }

  const double kh = quotient(boardh, 4);
  const double kw = quotient(uiGUIWidth - uiRowStartX[1] * xfc,
                              static_cast<double>(utf8_chars(uiRow[1]).size()) + 1) -
                    uiRowSpacingX[1] * xfc;

  x = start_x = 0;
  y = start_y = boardy;
  uiSetWidth = uiGUIWidth;
  uiSetHeight = boardh;
  apply_requested_size();  // the board's box must cover it before its first draw
  depth = uiSetDepth + 1;
  uiVisible = 0;

  const auto common = [&](ui_button_ani& k, double kx, double ky, double w, double h) {
    k.x = k.start_x = kx;
    k.y = k.start_y = ky;
    k.uiSetWidth = w;
    k.uiSetHeight = h;
    k.apply_requested_size();
    k.canfocus = 0;
    k.uiEventObject = id;
    k.uiEventNum = 0;
    k.uiEnforceFocus = 0;
    k.uiFont = uiFont;
    k.uiAnchor = id;
    k.uiAlign = 1;
    k.uiAlignV = 1;
  };
  const auto letter_colours = [&](ui_button_ani& k) {
    k.uiBackColor = uiKeyBackColor;
    k.uiBackColor2 = uiKeyBackColor2;
    k.uiTextColor = uiKeyTextColor;
    k.uiDownColor = uiKeyDownColor;
  };

  for (int r = 1; r <= 3; ++r) {
    const double top = boardy + (r - 1) * quotient(boardh, 4) + linespacing * yfc;
    uiRowStartY[r] = top;
    double kx = uiRowStartX[r] * xfc;
    for (size_t i = 0; i < letter_keys[r].size(); ++i) {
      ui_button_ani* k = key(letter_keys[r][i]);
      if (!k) continue;
      common(*k, kx, top, kw, kh);
      k->uiTextValue = char_at(curState == 2   ? uiRowAlt[r]
                               : curState == 1 ? uiRowShift[r]
                                               : uiRow[r],
                               i);
      k->depth = uiSetDepth - r;
      k->uiControlName = "key";
      letter_colours(*k);
      k->uiTouchKey = uiTouchKey;
      k->uiBackScale = uiBackScale;
      k->uiButtonSprite = uiKeySprite;
      k->uiSpriteScale = uiKeySpriteScale;
      kx += kw + uiRowSpacingX[r] * xfc;
    }
  }
  uiRowStartY[4] = boardy + 3 * quotient(boardh, 4) + linespacing * yfc;

  // The special keys' offsets are pixels of the reference size too: unscaled, the bottom row
  // ran past the foot of a taller screen.
  const double sh = kh - 12 * yfc;
  const double gap = 6 * yfc;
  const auto special = [&](InstanceId which, const std::string& name, double kx, double ky,
                           double w, const std::string& text, int icon) -> ui_button_ani* {
    ui_button_ani* k = key(which);
    if (!k) return nullptr;
    common(*k, kx, ky, w, sh);
    k->depth = uiSetDepth;
    k->uiControlName = name;
    k->uiTextValue = text;
    k->uiBackColor = uiSKeyBackColor;
    k->uiBackColor2 = uiSKeyBackColor2;
    k->uiTextColor = uiSKeyTextColor;
    k->uiDownColor = uiSKeyDownColor;
    k->uiHoverMode = 0;
    if (text.empty() && icon >= 0) {
      k->uiButtonSprite = kIconImage;
      k->uiSpriteIndex = icon;
    }
    return k;
  };
  special(back_key, "back", 805 * xfc - kw - 10 * xfc, uiRowStartY[1] + gap, kw, uiBackStr,
          kIconBack);
  special(shift_key, "shift", 3 * xfc, uiRowStartY[3] + gap, 110 * xfc, uiShiftStr, kIconShift);
  special(enter_key, "enter", 685 * xfc, uiRowStartY[2] + gap, 110 * xfc, uiEnterStr, kIconEnter);
  special(state_key, "state", 3 * xfc, uiRowStartY[4] + gap, 100 * xfc, uiStateStr, -1);
  if (ui_button_ani* k = special(hide_key, "hide", 720 * xfc, uiRowStartY[4] + gap, 78 * xfc,
                                 uiHideStr, kIconHide))
    k->uiDrawBackColor = 0;
  // The space bar looks like a letter key but keeps the hover and has no cap or reduced face.
  if (ui_button_ani* k = key(space_key)) {
    common(*k, 150 * xfc, uiRowStartY[4] + 2 * yfc, 500 * xfc, sh);
    k->depth = uiSetDepth;
    k->uiControlName = "key";
    k->uiTextValue = " ";
    letter_colours(*k);
  }

  // Parked below the screen; the keys follow their anchor out of sight.
  y = scene().height() + 10;
}

void ui_keyboard::show() {
  ui_editbox* box = focused_box();
  // The lift puts the foot of the box 50 scaled pixels above the board: with the board at 300 and
  // a box at 400, 30 high, the slide is 180 and the box ends up from 220 to 250.
  if (box && box->start_y > boardy) {
    guiSlide = (box->start_y - boardy) + box->height() + 50 * yfc;
    // The board stays at the bottom (its own slide below wins) and its keys follow it.
    lifted.clear();
    for (ui_defaults* c : all_controls(scene())) {
      if (c == this || is_own_key(c->id)) continue;
      stop_vertical_move(*c);  // a return still under way gives way to the lift
      // Measured from the resting place, not the present one, so a move under way does not shift
      // the target.
      move_to(*c, c->start_y - guiSlide);
      // Ids rather than pointers, because a control may be destroyed before hide() brings it back.
      lifted.push_back(c->id);
    }
  }

  // What will lie under the board once the lift is done stops taking the pointer.
  const platform::Box under{0, boardy + guiSlide, uiGUIWidth, boardy + guiSlide + boardh};
  // Controls have not moved yet, so the area is looked up lower by the slide: with a slide of 180,
  // what now lies at 480 arrives at 300. Without a lift it is the board's own area.
  for (ui_defaults* c : all_controls(scene()))
    if (c != this && !is_own_key(c->id) && c->box().overlaps(under)) covered.block(*c);

  uiVisible = 1;
  uiFadeOut = 0;
  uiFadeIn = 1;
  move_to(*this, boardy);

  // A board left on the alternate characters opens with plain letters, while one left shifted
  // stays so.
  if (curState != 1) {
    curState = 0;
    cap_lock = 0;
    if (ui_button_ani* k = key(shift_key)) k->drawpress = 0;
  }
  label();
}

void ui_keyboard::hide() {
  if (guiSlide > 1) {
    // Back down by the lift from where the lift comes to rest, also when it has not yet: from
    // the spot reached half-way the controls would stay displaced for good.
    for (InstanceId lifted_id : lifted)
      if (ui_defaults* c = scene().find_as<ui_defaults>(lifted_id))
        move_to(*c, stop_vertical_move(*c) + guiSlide);
    lifted.clear();
    guiSlide = 0;
  }
  // The covered controls take the pointer again as soon as the slide-out begins.
  covered.release(scene());
  move_to(*this, uiGUIHeight + 10);
  // Also tells on_step() that the board is leaving, so a new request can call it back.
  uiFadeOut = 1;
}

void ui_keyboard::label() {
  const std::array<std::string, 4>& rows = curState == 2   ? uiRowAlt
                                           : curState == 1 ? uiRowShift
                                                           : uiRow;
  for (int r = 1; r <= 3; ++r)
    for (size_t i = 0; i < letter_keys[r].size(); ++i)
      if (ui_button_ani* k = key(letter_keys[r][i])) {
        // There are as many keys as uiRow has characters, so anything longer in the other rows is
        // not shown.
        k->uiTextValue = char_at(rows[r], i);
        // An edit box switches the pointer off for all controls while its dialog is open;
        // refreshing the captions makes these keys respond again.
        k->uiMouseHandle = 1;
      }
  if (ui_button_ani* k = key(back_key)) k->uiMouseHandle = 1;
  if (ui_button_ani* k = key(enter_key)) k->uiTextValue = uiEnterStr;
  if (ui_button_ani* k = key(state_key))
    k->uiTextValue = curState == 2 ? uiStateStrAlt : uiStateStr;
}

void ui_keyboard::destroy_keys() {
  // own_keys() returns a separate list, so destroying keys does not disturb the loop. With the ids
  // cleared afterwards, a second call, as when the screen end is followed by on_destroy(), finds
  // nothing to do.
  for (ui_button_ani* k : own_keys()) scene().destroy(k);
  for (auto& row : letter_keys) row.clear();
  shift_key = space_key = state_key = back_key = enter_key = hide_key = noone;
}

void ui_keyboard::on_draw() {
  ui_defaults::on_draw();
  if (uiZoomFactor == 0.1 || uiVisible == 0) return;
  if (uiDrawBackColor == 1) {
    // An edge colour of 0 means the same as the body, and the choice is stored for later draws.
    if (uiBackColor2 == 0) uiBackColor2 = uiBackColor;
    scene().renderer().draw_roundrect_colour(x, y, x + width(), y + height(), uiRadiusX, uiRadiusY,
                                             uiBackColor, uiBackColor2, uiDrawOutline == 1);
  }
  // Set again at each draw to keep shift looking pressed while locked; show() clears it when it
  // drops the lock.
  if (cap_lock == 1)
    if (ui_button_ani* k = key(shift_key)) k->drawpress = 1;
}

void ui_keyboard::on_destroy() {
  destroy_keys();
  // A board destroyed while shown would otherwise leave the controls under it blocked.
  covered.release(scene());
  ui_defaults::on_destroy();
}

void ui_keyboard::on_screen_end() { destroy_keys(); }

}  // namespace ui
