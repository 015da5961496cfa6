#pragma once
// An image stretched over its box. An animated button that never looks pressed and does not
// react to hovering; with a target it still clicks and notifies like a button.

#include "ui/core/ui_button_ani.h"

namespace ui {

class ui_image : public ui_button_ani {
 public:
  using Base = ui_button_ani;
  static constexpr std::string_view kind_name = "ui_image";

  // The image shown. It is copied into uiButtonSprite at every draw, so that is where to set it.
  int uiSprite = -1;

  void on_create() override;
  void on_draw() override;
};

}  // namespace ui
