#pragma once
// An invisible detector of quick swipes anywhere on the screen. It reports the direction of
// each swipe to its owner by the notification protocol, with no click sound. Not a control: it
// has no box, draws nothing and takes no focus.

#include <cstdint>
#include <string>
#include <string_view>

#include "platform/scene/instance.h"

namespace ui {

class ui_swipe : public platform::Instance {
 public:
  using Base = platform::Instance;
  static constexpr std::string_view kind_name = "ui_swipe";

  int uiEventObject = -4;  // receiver object kind; -4 none
  int uiEventNum = 0;
  std::string uiControlName;
  double uiSwipeLength = 0.15;  // minimum travel, as a fraction of the screen width

  // Direction of the last swipe; at most one is 1.
  int SwipedLeft = 0, SwipedRight = 0, SwipedUp = 0, SwipedDown = 0;
  double mouse_origx = 0, mouse_origy = 0;  // where the last press was
  int64_t mouse_time = 0;                   // when, in microseconds

  // A quick move: no longer than this, in milliseconds.
  static constexpr double max_swipe_ms = 400;

  void on_draw() override {}
  void on_global_pressed() override;
  void on_global_released() override;

 private:
  void notify();
};

}  // namespace ui
