#pragma once
// A JSON picture of a running app, for scripts and tests: the screen, every state field, every
// instance, the pending dialogs, the clipboard, the URLs asked for and the analytics sent.

#include <nlohmann/json.hpp>

#include "app/app_state.h"

namespace codeswap {

class AppRuntime;

nlohmann::json state_json(const AppState& state);
nlohmann::json app_dump(AppRuntime& runtime);

}  // namespace codeswap
