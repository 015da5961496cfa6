#pragma once
// The art shown on a game that has no codes yet.

#include "platform/scene/instance.h"

namespace codeswap {

class no_codes : public platform::Instance {
 public:
  using Base = platform::Instance;
  static constexpr std::string_view kind_name = "no_codes";
  void on_create() override;
};

}  // namespace codeswap
