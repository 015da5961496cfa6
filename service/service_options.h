#pragma once
// The command line: every setting as a flag, each with a CODESWAP_* environment variable as
// fallback (the flag wins) and a compiled-in default, and the operator's commands. A usage
// error exits with 2.

#include <string>

#include "service/operator/operator_command.h"
#include "service/service_config.h"

namespace codeswap {

struct ServiceOptions {
  bool run = false;  // false: exit with exit_code (after --help, or on a bad setting)
  int exit_code = 0;
  ServiceConfig config;
  std::string copy_store_to;  // set: copy the SQLite store into this PostgreSQL database, then exit
  OperatorCommand command;    // set: run this operator's command on the store instead of serving
};

ServiceOptions parse_service_options(int argc, const char* const* argv);

// $XDG_DATA_HOME/codeswap-service, else ~/.local/share/codeswap-service.
std::string default_service_data_dir();

}  // namespace codeswap
