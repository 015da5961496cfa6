#include "ui/core/ui_swipe.h"

#include <cmath>
#include <vector>

#include "platform/scene/scene.h"
#include "platform/time/clock.h"

namespace ui {

void ui_swipe::on_global_pressed() {
  const platform::InputState& in = scene().input();
  mouse_origx = in.pointer_x;
  mouse_origy = in.pointer_y;
  mouse_time = scene().micros();
}

void ui_swipe::on_global_released() {
  SwipedLeft = SwipedRight = SwipedUp = SwipedDown = 0;
  const platform::InputState& in = scene().input();
  const double dx = in.pointer_x - mouse_origx;
  const double dy = in.pointer_y - mouse_origy;
  const double elapsed_ms = static_cast<double>(scene().micros() - mouse_time) / 1000;
  if (elapsed_ms > max_swipe_ms) return;

  // Both axes are measured against the width, so a swipe needs the same travel either way.
  const double least = uiSwipeLength * scene().width();
  if (std::abs(dx) < least && std::abs(dy) < least) return;

  if (std::abs(dx) > std::abs(dy)) {
    (dx > 0 ? SwipedRight : SwipedLeft) = 1;
  } else {
    (dy > 0 ? SwipedDown : SwipedUp) = 1;
  }
  notify();
}

void ui_swipe::notify() {
  if (uiEventObject == platform::noone || uiEventNum < 0) return;
  if (!platform::KindRegistry::global().exists(uiEventObject)) return;
  // Looked up one at a time: a receiver may destroy the others.
  std::vector<platform::InstanceId> receivers;
  for (platform::Instance* i : scene().instances_of(uiEventObject)) receivers.push_back(i->id);
  for (platform::InstanceId r : receivers)
    if (platform::Instance* target = scene().find(r)) scene().user_event(target, uiEventNum, id);
}

}  // namespace ui
