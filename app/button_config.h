#pragma once
// The code-log shortcut: holding the pointer down on it opens the code log.

#include "platform/scene/instance.h"

namespace codeswap {

class button_config : public platform::Instance {
 public:
  using Base = platform::Instance;
  static constexpr std::string_view kind_name = "button_config";
  void on_create() override;
  void on_pointer_held() override;
};

}  // namespace codeswap
