#pragma once
// The operator's commands as subcommands of codeswap-service, and running the one chosen.

#include <CLI/CLI.hpp>
#include <ostream>

#include "service/clock.h"
#include "service/operator/operator_command.h"
#include "service/service_config.h"

namespace codeswap {

// Adds every command family to `app`; the one parsed sets `command`.
void add_operator_commands(CLI::App& app, OperatorCommand& command);

// Opens the configuration's store and runs the command on it: its answer goes to `out`, its
// errors and its log line to `err`. Answers the exit status.
int run_operator_command(const ServiceConfig& config, const OperatorCommand& command,
                         const Clock& clock, std::ostream& out, std::ostream& err);

}  // namespace codeswap
