#pragma once
// The header image of the open game, drawn across the screen through the scan-line effect.

#include "platform/scene/instance.h"

namespace codeswap {

class gameimg : public platform::Instance {
 public:
  using Base = platform::Instance;
  static constexpr std::string_view kind_name = "gameimg";
  double time = 0;
  double mouse_x = 0, mouse_y = 0;
  void on_create() override;
  void on_draw() override;
  void on_draw_gui() override { time += 0.04; }
};

}  // namespace codeswap
