#pragma once
// `store show`: what the store holds, counted; no pass, link or hash of one.

#include <CLI/CLI.hpp>

#include "service/operator/operator_command.h"

namespace codeswap {

void add_store_commands(CLI::App& app, OperatorCommand& command);

}  // namespace codeswap
