#pragma once
// Keeps the scene from reacting to input that belongs to something modal drawn over it.
// Called once a frame, before the scene's frame, on the input the scene is about to read:
// while modal, the scene sees no pointer edges, no wheel, no keys and no typed characters, and
// the pointer stands off the screen so nothing under it lights up. A press or key that began
// while modal stays hidden until it is let go, even when the modal thing closed meanwhile.

#include <set>
#include <string>

#include "platform/input/input_state.h"

namespace platform {

class ModalInputGuard {
 public:
  // First, every frame: notes where the pointer really is and whether it is down.
  void observe(const InputState& in);
  // Then one of the two: hide this frame's input from the scene, or let it through.
  void consume(InputState& in);
  void pass(InputState& in);

  double pointer_x() const { return pointer_x_; }
  double pointer_y() const { return pointer_y_; }
  bool pointer_down() const { return pointer_down_; }

 private:
  static constexpr double kOffScreen = -100000;

  double pointer_x_ = kOffScreen, pointer_y_ = kOffScreen;
  bool pointer_down_ = false;
  bool pointer_hidden_ = false;
  bool pointer_captured_ = false;  // the button went down while modal and is not up yet
  std::set<int> captured_keys_;    // likewise for keys
  std::string scene_last_char_;    // the last character the scene was allowed to see
};

}  // namespace platform
