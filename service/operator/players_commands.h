#pragma once
// `players block ADDRESS` and `players unblock ADDRESS`: a blocked address posts nothing
// (PostYourKey answers "error" 2) and is mailed nothing (CheckEmail answers "valid" 0).

#include <CLI/CLI.hpp>

#include "service/operator/operator_command.h"

namespace codeswap {

void add_players_commands(CLI::App& app, OperatorCommand& command);

}  // namespace codeswap
