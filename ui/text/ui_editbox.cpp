#include "ui/text/ui_editbox.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "platform/render/renderer.h"
#include "platform/scene/scene.h"
#include "ui/text/text_entry.h"
#include "ui/core/control_text.h"

namespace ui {

namespace {

// These keys move or delete rather than produce text; held_key() ranks them above other keys
// pressed in the same frame.
bool is_editing_key(int k) {
  return k == platform::key_backspace || k == platform::key_delete || k == platform::key_left ||
         k == platform::key_right || k == platform::key_home || k == platform::key_end;
}

}  // namespace

void ui_editbox::on_create() {
  ui_defaults::on_create();
  inForm = 1;
  // The typed buffer belongs to the scene, so characters left over from before would otherwise
  // land in a box.
  scene().input().typed.clear();
}

void ui_editbox::on_pointer_pressed() {
  if (!responsive()) return;
  ui_defaults::on_pointer_pressed();
  if (cursor_pos == -1) cursor_pos = static_cast<int>(utf8_chars(uiTextValue).size());
  if (set_mouse_pos == -1) set_mouse_pos = scene().input().pointer_x - x;
  keyboard_lasttab = 0;
  scene().input().typed.clear();
  if (uiEventObject == noone && uiInLineEditing == 0) {
    // Without dialogs nothing would ever switch the mouse back on, so nothing is asked.
    if (platform::Dialogs* d = dialogs()) {
      for (ui_defaults* c : all_controls(scene())) dialog_block.block(*c);
      if (uiGetNumber == 1) {
        const double value = platform::parse_dialog_number(uiTextValue).value_or(0);
        uitextboxmsg = d->get_number(uiTextLabel, value);
      } else {
        uitextboxmsg = d->get_string(uiTextLabel, uiTextValue);
      }
    }
  } else if (uiEventObject != noone) {
    notify_kind(*this, uiEventNum);
  }
  for (ui_defaults* c : all_controls(scene())) c->inForm = 1;
}

void ui_editbox::on_key_pressed() {
  if (isFocused != 1 || uiPopupOnly != 0) return;
  platform::InputState& in = scene().input();
  if (in.keys_pressed.count(platform::key_tab) == 0) return;
  const int target = in.shift ? uiTabOrder - 1 : uiTabOrder + 1;
  // Order 1 with Shift gives target 0, so the focus stays. keyboard_lasttab is raised on all
  // boxes, because the box that has just gained the focus would otherwise see the same Tab press
  // and pass it on. A key release or a pointer press lowers it again.
  if (target > 0 && keyboard_lasttab == 0) {
    focus_tab_order(target);
    for (ui_editbox* b : scene().all<ui_editbox>()) b->keyboard_lasttab = 1;
  }
  repeat_last = repeat_delay;
}

void ui_editbox::focus_tab_order(int order) {
  for (ui_defaults* c : all_controls(scene()))
    if (c->uiTabOrder == order) scene().user_event(c, 0, id);
}

void ui_editbox::on_step() {
  platform::InputState& in = scene().input();
  if (isFocused == 1 && uiPopupOnly == 0) {
    // A key that went down and up within one frame still counts as held for that frame.
    if (!in.keys_held.empty() || in.any_key_pressed()) held_key();
    if (!in.keys_released.empty()) {
      // Zero lets the next key act in its first frame instead of waiting out the previous key's
      // delay.
      repeat_last = 0;
      keyboard_lasttab = 0;
    }
  }
  // take_focus() raises uiRefresh on all controls; here the box that ended up with the focus
  // answers it by asking for the keyboard.
  if (uiRefresh == 1) {
    uiRefresh = 0;
    if (isFocused == 1 && uiPopupKeyboard == 1) request_keyboard(scene());
  }
}

void ui_editbox::held_key() {
  platform::InputState& in = scene().input();
  // The key that went down last wins, and when it goes up the one pressed before it takes
  // over; of several that went down in one frame, an editing key.
  std::erase_if(held_keys, [&](int k) { return in.keys_held.count(k) == 0; });
  // Editing keys are appended in the second pass and so end up last, where the repeating key is
  // read: "a" and Backspace pressed together leave Backspace as the held key.
  for (bool editing : {false, true})
    for (int k : in.keys_pressed)
      if (is_editing_key(k) == editing) {
        std::erase(held_keys, k);
        held_keys.push_back(k);
      }
  const int held = held_keys.empty() ? -1 : held_keys.back();

  std::vector<std::string> chars = utf8_chars(uiTextValue);
  const int len = static_cast<int>(chars.size());
  // With a delay of 2 a fresh key acts at once (0 becomes -1), waits one frame (2 becomes 1) and
  // acts again (1 becomes 0), so it repeats every second frame.
  if (--repeat_last <= 0) {
    switch (held) {
      case platform::key_backspace:
        if (cursor_pos > 0 && cursor_pos <= len) chars.erase(chars.begin() + (cursor_pos - 1));
        if (cursor_pos > 0) --cursor_pos;
        // The window moves back together with the cursor, so the text before the cursor stays in
        // view while deleting.
        if (start_pos > 0) --start_pos;
        break;
      case platform::key_delete:
        if (cursor_pos >= 0 && cursor_pos < len) chars.erase(chars.begin() + cursor_pos);
        break;
      case platform::key_left:
        if (cursor_pos > 0) --cursor_pos;
        break;
      case platform::key_right:
        if (cursor_pos < len) ++cursor_pos;
        break;
      case platform::key_home:
        cursor_pos = 0;
        start_pos = 0;
        break;
      case platform::key_end:
        cursor_pos = len;
        break;
      default:
        break;
    }
    repeat_last = repeat_delay;
  }
  if (!in.typed.empty()) {
    const std::vector<std::string> typed = utf8_chars(in.typed);
    // Taken after the editing key has acted, since that may have shortened the text or moved the
    // cursor; the clamp also turns an unplaced -1 into 0.
    const int at = std::clamp(cursor_pos, 0, static_cast<int>(chars.size()));
    chars.insert(chars.begin() + at, typed.begin(), typed.end());
    cursor_pos = at + static_cast<int>(typed.size());
    in.typed.clear();
  }
  uiTextValue = join_chars(chars);
  clamp();
}

// The order matters: the text is cut first, the cursor is held to the new length and the window to
// the new cursor. With limit 5, "abcdefg", cursor 7 and start 6 become "abcde", 5 and 5. Holding
// the window to the cursor is also what scrolls the view left.
void ui_editbox::clamp() {
  const int limit = std::max(0, uiTextLimit);
  uiTextValue = cut_chars(uiTextValue, static_cast<size_t>(limit));
  const int len = static_cast<int>(utf8_chars(uiTextValue).size());
  cursor_pos = std::clamp(cursor_pos, 0, len);
  start_pos = std::clamp(start_pos, 0, cursor_pos);
}

void ui_editbox::take_focus() {
  for (ui_defaults* c : all_controls(scene())) {
    // The on-screen keyboard finds the box to type into through its own copy of uiFocusID, so
    // every control must get the id.
    c->uiFocusID = id;
    c->isFocused = 0;
    c->uiRefresh = 1;
  }
  isFocused = 1;
  cursor_pos = static_cast<int>(utf8_chars(uiTextValue).size());
  scene().input().typed.clear();
}

void ui_editbox::on_screen_input() {
  if (keyboard_press.empty()) return;
  std::vector<std::string> chars = utf8_chars(uiTextValue);
  const int at = std::clamp(cursor_pos, 0, static_cast<int>(chars.size()));
  if (keyboard_press == "back") {
    if (at > 0) chars.erase(chars.begin() + (at - 1));
    if (cursor_pos > 0) --cursor_pos;
    if (start_pos > 0) --start_pos;
  } else if (keyboard_press == "enter") {
    // Enter leaves the text alone and acts like Tab, but without the keyboard_lasttab guard.
    if (uiTabOrder + 1 > 0) focus_tab_order(uiTabOrder + 1);
  } else {
    // Stored as markup, so the keyboard's "#" shows as "#" and never breaks the line.
    const std::vector<std::string> typed = utf8_chars(escape_hash(keyboard_press));
    chars.insert(chars.begin() + at, typed.begin(), typed.end());
    cursor_pos = at + static_cast<int>(typed.size());
  }
  keyboard_press.clear();
  uiTextValue = join_chars(chars);
  clamp();
}

void ui_editbox::on_user(int n, InstanceId other) {
  if (n == 0) {
    take_focus();
  } else if (n == 1) {
    on_screen_input();
  } else {
    ui_defaults::on_user(n, other);
  }
}

void ui_editbox::on_destroy() {
  dialog_block.release(scene());
  ui_defaults::on_destroy();
}

void ui_editbox::on_dialog(const platform::AsyncEvent& e) {
  // Only what this box blocked: a modal blocker over the screen keeps its own hold.
  dialog_block.release(scene());
  if (take_dialog_reply(e, uitextboxmsg, uiGetNumber == 1, uiTextValue)) {
    modified = 1;
    notify_kind(*this, 0);
  }
  uitextboxmsg = -1;
}

void ui_editbox::on_draw() {
  ui_defaults::on_draw();
  if (uiZoomFactor == 0.1 || uiVisible == 0) return;
  platform::Renderer& r = scene().renderer();
  const double w = width(), h = height();
  r.set_font(uiFont);
  r.set_halign(halign_of(uiAlign));
  r.set_valign(platform::VAlign::top);
  const auto char_width = [&r](const std::string& c) { return r.text_width(escape_hash(c)); };

  // Without the focus the view returns to the start of the text, and the cursor to unplaced.
  if (isFocused != 1) {
    start_pos = 0;
    cursor_pos = -1;
    set_mouse_pos = -1;
  }
  const std::vector<std::string> chars = utf8_chars(uiTextValue);
  const int len = static_cast<int>(chars.size());
  // Keeps an "X" and 5 pixels free on the right: a width of 200 with an "X" of 10 leaves 185.
  const double room = w - r.text_width("X") - 5;

  // Drops characters on the left until the stretch up to the cursor fits; it ends at the latest
  // when the window starts at the cursor.
  while (start_pos < cursor_pos &&
         r.text_width(escape_hash(join_chars(chars, start_pos, cursor_pos))) > room)
    ++start_pos;

  std::vector<std::string> visible;
  double walked = 0;
  int i = std::max(0, start_pos);
  // The cursor goes before the first character whose right edge reaches the press: with characters
  // 10 wide and a press at 25, the sums 10, 20, 30 stop at index 2.
  for (; walked < room && i < len; ++i) {
    visible.push_back(chars[i]);
    walked += char_width(chars[i]);
    if (set_mouse_pos != -1 && walked >= set_mouse_pos) {
      cursor_pos = i;
      set_mouse_pos = -1;
    }
  }
  if (set_mouse_pos != -1) {  // pressed right of the visible text
    cursor_pos = i;
    set_mouse_pos = -1;
  }

  // The mask replaces one character by one, so indexes into the visible part still hold.
  if (!uiPasswordChar.empty()) std::fill(visible.begin(), visible.end(), uiPasswordChar);
  const std::string shown = escape_hash(join_chars(visible));

  const bool focused = isFocused == 1;
  const int back = focused ? uiFocusColor : uiBackColor;
  r.draw_roundrect_colour(x, y, x + w, y + h, uiRadiusX, uiRadiusY, back, back, false);

  const double margin = std::trunc((h - r.text_height(shown) * uiYscale) / 2);
  double anchor = x + 5;
  if (uiAlign == 1) anchor = x + w / 2;
  if (uiAlign == 2) anchor = x + w - 5;
  const int colour = focused ? uiFocusTextColor : uiTextColor;
  r.draw_text_full(anchor, y + margin, shown, -1, -1, uiXscale, uiYscale, 0, colour, colour, colour,
                   colour, r.alpha());

  if (focused) {
    double cx = 0;
    // The cursor can lie beyond what was collected, so the count stops at the visible characters.
    const int before = std::min(cursor_pos - start_pos, static_cast<int>(visible.size()));
    for (int k = 0; k < before; ++k) cx += char_width(visible[k]);
    // The opacity swings between about 0.3 and 1: each time a step overshoots an end the speed
    // changes sign, and the next step leads back inside.
    curCursorPulse += curCursorSpeed;
    if (curCursorPulse > 1) {
      curCursorSpeed = -curCursorSpeed;
    } else if (curCursorPulse < 0.3) {
      curCursorSpeed = -curCursorSpeed;
    }
    // Keeps the bar inside the box: with width 200 and cursor width 6, an offset of 195 becomes
    // 194 and the bar covers 199 to 200.
    if (cx > w - 10) cx = w - uiCursorWidth;
    const double previous = r.alpha();
    r.set_alpha(curCursorPulse);
    r.draw_rectangle_colour(x + cx + 5, y, x + cx + uiCursorWidth, y + h, uiCursorColor,
                            uiCursorColor, uiCursorColor, uiCursorColor, false);
    // The renderer's opacity is shared, so the label below would otherwise pulse with the cursor.
    r.set_alpha(previous);
  }

  if (!uiTextLabel.empty()) {
    // Right alignment makes the label end one "X" left of the box, whatever its length.
    r.set_halign(platform::HAlign::right);
    const double top = y + (h - r.text_height(uiTextLabel) * uiYscale) / 2;
    r.draw_text_full(x - r.text_width("X"), top, uiTextLabel, -1, -1, 1, 1, 0, uiLabelTextColor,
                     uiLabelTextColor, uiLabelTextColor, uiLabelTextColor, r.alpha());
  }
}

}  // namespace ui
