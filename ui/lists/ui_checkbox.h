#pragma once
// A labelled box that flips between checked and unchecked on every press and tells its owner
// at once (always with user event 0); the owner reads `checked`.

#include "ui/core/ui_defaults.h"

namespace ui {

class ui_checkbox : public ui_defaults {
 public:
  using Base = ui_defaults;
  static constexpr std::string_view kind_name = "ui_checkbox";

  void on_create() override;
  void on_pointer_pressed() override;
  void on_draw() override;
};

}  // namespace ui
