#pragma once
// What the start screen shows while the catalogue loads: the pulsing logo and "Loading...".
// Stands in for the start screen's label and animated button until the toolkit provides them.

#include "platform/scene/instance.h"

namespace codeswap {

class start_splash : public platform::Instance {
 public:
  using Base = platform::Instance;
  static constexpr std::string_view kind_name = "start_splash";
  void on_draw() override;
};

}  // namespace codeswap
