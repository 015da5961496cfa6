/*
 * Gathers the command families under one parser and runs the chosen command on a store opened just
 * for it.
 */
#include "service/operator/operator_commands.h"

#include <exception>

#include "service/operator/catalogue_commands.h"
#include "service/operator/codes_commands.h"
#include "service/operator/players_commands.h"
#include "service/operator/store_commands.h"

namespace codeswap {

// Subcommands inherit the fallthrough setting when they are created, so it has to be set before
// the families are added.
void add_operator_commands(CLI::App& app, OperatorCommand& command) {
  // The store's flags may come after the command too: codes list 101 --db FILE.
  app.fallthrough();
  app.require_subcommand(0, 1);
  add_catalogue_commands(app, command);
  add_codes_commands(app, command);
  add_players_commands(app, command);
  add_store_commands(app, command);
}

// Needs a command whose `run` is set. An exception from opening the store or from the command
// itself ends here as a message and status 1.
int run_operator_command(const ServiceConfig& config, const OperatorCommand& command,
                         const Clock& clock, std::ostream& out, std::ostream& err) {
  try {
    OperatorStore store(config, clock);
    OperatorLog log(&err);
    OperatorOutput output{out, err, log};
    const int status = command.run(command, store, output);
    out.flush();
    return status;
  } catch (const std::exception& error) {
    err << "codeswap-service: " << error.what() << "\n";
    return kOperatorFailed;
  }
}

}  // namespace codeswap
