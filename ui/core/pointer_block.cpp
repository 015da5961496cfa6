#include "ui/core/pointer_block.h"

#include <algorithm>

#include "platform/scene/scene.h"
#include "ui/core/ui_defaults.h"

namespace ui {

void PointerBlock::block(ui_defaults& control) {
  if (holds(control.id)) return;
  blocked_.push_back(control.id);
  ++control.pointerblocks;
  control.uiMouseHandle = 0;
}

void PointerBlock::release(platform::Scene& scene) {
  for (platform::InstanceId id : blocked_) {
    ui_defaults* c = scene.find_as<ui_defaults>(id);
    if (!c || c->pointerblocks <= 0) continue;
    // The last blocker gone, the control takes the pointer whatever it did before.
    if (--c->pointerblocks == 0) c->uiMouseHandle = 1;
  }
  blocked_.clear();
}

bool PointerBlock::holds(platform::InstanceId control) const {
  return std::find(blocked_.begin(), blocked_.end(), control) != blocked_.end();
}

}  // namespace ui
