#pragma once
// The caption "Your Email:".

#include "platform/scene/instance.h"

namespace codeswap {

class instructions : public platform::Instance {
 public:
  using Base = platform::Instance;
  static constexpr std::string_view kind_name = "instructions";
  void on_draw() override;
};

}  // namespace codeswap
