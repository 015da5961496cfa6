#pragma once
// Puts the app together on the platform and runs its scene loop: in a window paced at the
// frame rate, or headless in virtual time (a fixed number of frames, or a script).

#include <memory>

#include "app/app_settings.h"

namespace codeswap {

class AppRunner {
 public:
  explicit AppRunner(AppSettings settings);
  ~AppRunner();
  int run();

 private:
  struct Parts;
  int run_window();
  int run_headless();
  AppSettings settings_;
  std::unique_ptr<Parts> parts_;
};

}  // namespace codeswap
