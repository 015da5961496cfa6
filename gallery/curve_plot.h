#pragma once
// A plot of one easing curve over its box, with a dot that runs along it, so that curves drawn
// side by side can be compared. A control of the gallery's own, built on the base control as
// any program's control would be: it takes its box, opacity and fades from the base draw pass.

#include <string_view>

#include "ui/core/ui_defaults.h"

namespace gallery {

class curve_plot : public ui::ui_defaults {
 public:
  using Base = ui::ui_defaults;
  static constexpr std::string_view kind_name = "curve_plot";

  int curve = 0;         // the easing curve's number
  int duration = 60;     // frames over which the dot runs the curve
  int colour = 4235519;  // the curve's colour

  void on_create() override;
  void on_draw() override;

 private:
  // Where the value v of the curve lies in the box: 0 at the lower guide line, 1 at the upper.
  double value_y(double v) const;
};

}  // namespace gallery
