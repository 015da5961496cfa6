#pragma once
// Starts SDL and runs the app: in a window paced at the frame rate, or headless in virtual time
// (a fixed number of frames, or a script).

#include "app/app_settings.h"

namespace codeswap {

int run_app(AppSettings settings);

}  // namespace codeswap
