#pragma once
// `codes list GAME_ID` and `codes remove CODE_ID`: what a game holds, and taking a code away
// (spam, a dead code) from every running instance's lists.

#include <CLI/CLI.hpp>

#include "service/operator/operator_command.h"

namespace codeswap {

void add_codes_commands(CLI::App& app, OperatorCommand& command);

}  // namespace codeswap
