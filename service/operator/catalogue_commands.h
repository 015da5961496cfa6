#pragma once
// `catalogue load FILE`: loads or replaces the catalogue while the service runs.

#include <CLI/CLI.hpp>

#include "service/operator/operator_command.h"

namespace codeswap {

void add_catalogue_commands(CLI::App& app, OperatorCommand& command);

}  // namespace codeswap
