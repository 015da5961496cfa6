#pragma once
// The toast: a short message that rises from where it was shown and fades away by itself. It is
// drawn in the draw-GUI pass, over every control, so no button can hide it.

#include <string>

#include "platform/scene/instance.h"

namespace codeswap {

class clipboard : public platform::Instance {
 public:
  using Base = platform::Instance;
  static constexpr std::string_view kind_name = "clipboard";

  std::string textclipboard;
  double toast_alpha = 0.5;
  bool fading_out = false;

  void on_create() override;
  void on_step() override;
  void on_draw() override {}
  void on_draw_gui() override;
};

// A toast with `text` at half the screen width and height y.
clipboard* show_toast(const std::string& text, double y);
// Ends every toast on the screen.
void end_toasts();

}  // namespace codeswap
