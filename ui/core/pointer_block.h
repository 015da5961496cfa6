#pragma once
// What one modal blocker (a modal panel, a combo box's open drop-down, a dialog, the on-screen
// keyboard's board) made deaf to the pointer, so that it gives back exactly that and no more.
// Blocks nest: a control counts the blockers that hold it and takes the pointer again only when
// the last of them lets go, so two blockers over one control never free it for each other.

#include <vector>

#include "platform/scene/instance.h"

namespace platform {
class Scene;
}

namespace ui {

class ui_defaults;

class PointerBlock {
 public:
  // The control ignores the pointer (and is drawn dimmed) until this block is released.
  void block(ui_defaults& control);
  // Every control blocked here that still exists counts one blocker less.
  void release(platform::Scene& scene);
  bool holds(platform::InstanceId control) const;

 private:
  std::vector<platform::InstanceId> blocked_;
};

}  // namespace ui
