#pragma once
// What the pointer and the keyboard did, as the scene loop sees it during one frame.
// An input source (the SDL event pump, a script, a test) fills it between frames.

#include <set>
#include <string>
#include <vector>

namespace platform {

// Key codes the toolkit asks about by name; printable keys use their lower-case character.
enum Key : int {
  key_backspace = 8,
  key_tab = 9,
  key_enter = 13,
  key_escape = 27,
  key_space = 32,
  key_delete = 127,
  key_left = 1000,
  key_right,
  key_up,
  key_down,
  key_home,
  key_end,
  key_shift,
  key_insert,
};

// One key going down, or one piece of typed text, as it came.
struct KeyEvent {
  int key = -1;      // a key code; -1 for typed text
  std::string text;  // the characters typed (UTF-8)
  bool ctrl = false, shift = false;
  bool repeat = false;  // the system repeating a held key
};

struct InputState {
  // Pointer, in logical screen pixels.
  double pointer_x = -100000, pointer_y = -100000;
  bool pointer_pressed = false;   // went down this frame
  bool pointer_held = false;      // is down
  bool pointer_released = false;  // went up this frame
  bool wheel_up = false, wheel_down = false;

  // Keyboard.
  std::set<int> keys_pressed, keys_held, keys_released;
  // Every key press and typed text of this frame in order, however many came: the sets above
  // hold a key once, however often it went down.
  std::vector<KeyEvent> key_events;
  bool shift = false, ctrl = false;
  std::string last_char;    // the last character typed (UTF-8), "" none
  std::string typed;        // every character typed since the buffer was last cleared
  bool any_key_pressed() const { return !keys_pressed.empty() || !chars_this_frame.empty(); }
  std::string chars_this_frame;  // characters typed during this frame

  // Source side: events as they happen.
  void press_pointer(double x, double y) {
    move_pointer(x, y);
    pointer_pressed = true;
    pointer_held = true;
  }
  void release_pointer(double x, double y) {
    move_pointer(x, y);
    pointer_released = true;
    pointer_held = false;
  }
  void move_pointer(double x, double y) { pointer_x = x, pointer_y = y; }
  void press_key(int key) {
    keys_pressed.insert(key);
    keys_held.insert(key);
    key_events.push_back(KeyEvent{key, "", ctrl, shift, false});
  }
  // The system's repeat of a key held down: a press again, but not a new hold.
  void repeat_key(int key) {
    keys_pressed.insert(key);
    key_events.push_back(KeyEvent{key, "", ctrl, shift, true});
  }
  void release_key(int key) {
    keys_released.insert(key);
    keys_held.erase(key);
  }
  void type_text(const std::string& utf8);

  // Called after each frame: the edges of this frame are over.
  void end_frame() {
    pointer_pressed = pointer_released = wheel_up = wheel_down = false;
    keys_pressed.clear();
    keys_released.clear();
    key_events.clear();
    chars_this_frame.clear();
  }
};

}  // namespace platform
