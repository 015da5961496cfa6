#pragma once
// The controller: one on every screen. Its start-up runs first at every screen start and
// reloads the stored settings; every control of the app notifies it with user event 0.

#include "platform/scene/instance.h"

namespace codeswap {

struct AppState;

class control : public platform::Instance {
 public:
  using Base = platform::Instance;
  static constexpr std::string_view kind_name = "control";
  void on_create() override;
};

// The controller's start-up on the given state (guards, dialogs, codes, flags, stored settings).
void controller_startup(AppState& state);

}  // namespace codeswap
