#include "platform/dialogs/modal_input_guard.h"

namespace platform {

void ModalInputGuard::observe(const InputState& in) {
  // A hidden pointer stays where we put it until the player moves it.
  if (!pointer_hidden_ || in.pointer_x != kOffScreen || in.pointer_y != kOffScreen) {
    pointer_x_ = in.pointer_x;
    pointer_y_ = in.pointer_y;
    pointer_hidden_ = false;
  }
  // Both edges in one frame: the source's own held flag says which came last.
  if (in.pointer_pressed || in.pointer_released) pointer_down_ = in.pointer_held;
}

void ModalInputGuard::consume(InputState& in) {
  in.pointer_x = in.pointer_y = kOffScreen;
  pointer_hidden_ = true;
  pointer_captured_ = pointer_down_;
  in.pointer_pressed = in.pointer_held = in.pointer_released = false;
  in.wheel_up = in.wheel_down = false;

  for (const int k : in.keys_pressed) captured_keys_.insert(k);
  for (const int k : in.keys_released) captured_keys_.erase(k);
  for (const int k : captured_keys_) in.keys_held.erase(k);
  in.keys_pressed.clear();
  in.keys_released.clear();
  in.key_events.clear();

  if (!in.chars_this_frame.empty()) {
    const size_t n = in.chars_this_frame.size();
    if (in.typed.size() >= n && in.typed.compare(in.typed.size() - n, n, in.chars_this_frame) == 0)
      in.typed.resize(in.typed.size() - n);
    in.chars_this_frame.clear();
  }
  in.last_char = scene_last_char_;
}

void ModalInputGuard::pass(InputState& in) {
  if (pointer_hidden_) {
    in.pointer_x = pointer_x_;
    in.pointer_y = pointer_y_;
    pointer_hidden_ = false;
  }
  if (pointer_captured_) {
    if (in.pointer_pressed) {
      pointer_captured_ = false;  // its release went missing; this is a new press
    } else {
      in.pointer_held = false;
      if (in.pointer_released) {
        in.pointer_released = false;
        pointer_captured_ = false;
      }
    }
  }
  for (auto it = captured_keys_.begin(); it != captured_keys_.end();) {
    const int k = *it;
    if (in.keys_pressed.count(k)) {
      it = captured_keys_.erase(it);  // pressed again: from now on it is the scene's
    } else if (in.keys_released.count(k)) {
      in.keys_released.erase(k);
      it = captured_keys_.erase(it);
    } else {
      in.keys_held.erase(k);
      ++it;
    }
  }
  scene_last_char_ = in.last_char;
}

}  // namespace platform
