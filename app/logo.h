#pragma once
// The start logo: it sparkles every 30 frames, and releasing the pointer on it opens the
// all-games screen at once.

#include "platform/scene/instance.h"

namespace codeswap {

class logo : public platform::Instance {
 public:
  using Base = platform::Instance;
  static constexpr std::string_view kind_name = "logo";
  void on_create() override;
  void on_countdown(int n) override;
  void on_pointer_released() override;
};

}  // namespace codeswap
