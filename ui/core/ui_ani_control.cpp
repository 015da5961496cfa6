#include "ui/core/ui_ani_control.h"

#include "platform/scene/scene.h"
#include "ui/core/ui_defaults.h"

namespace ui {

void ui_ani_control::on_create() { random_.seed(static_cast<uint64_t>(id)); }

ui_defaults* ui_ani_control::control() const { return scene().find_as<ui_defaults>(EaseControl); }

void ui_ani_control::on_step() {}
void ui_ani_control::on_draw() {}

}  // namespace ui
