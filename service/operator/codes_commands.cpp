#include "service/operator/codes_commands.h"

#include "service/utc_time.h"

namespace codeswap {

namespace {

int list_codes(const OperatorCommand& command, OperatorStore& store, OperatorOutput& output) {
  const auto codes = store.codes().stored_codes(command.number);
  if (!codes) {
    output.err << "codeswap-service: no game " << command.number << "\n";
    return kOperatorFailed;
  }
  for (const auto& code : *codes) {
    output.out << code.id << '\t' << code.player << '\t' << code.code << '\t'
               << utc_time_text(code.submitted_at) << '\t' << code.reports << '\n';
  }
  return 0;
}

int remove_code(const OperatorCommand& command, OperatorStore& store, OperatorOutput& output) {
  const std::string path = "/codes/" + std::to_string(command.number);
  const auto removed = store.codes().remove(command.number, store.clock.now_seconds());
  if (!removed) {
    output.err << "codeswap-service: no code " << command.number << "\n";
    output.log.change("REMOVE", path, 404, 0);
    return kOperatorFailed;
  }
  output.out << "removed code " << command.number << " of game " << removed->game_id << " and "
             << removed->copies << (removed->copies == 1 ? " copy" : " copies") << " of it\n";
  // The code itself counts as a row beside its copies: 2 copies give 3.
  output.log.change("REMOVE", path, 200, 1 + removed->copies);
  return 0;
}

}  // namespace

void add_codes_commands(CLI::App& app, OperatorCommand& command) {
  auto* codes = app.add_subcommand("codes", "the codes players posted")->require_subcommand(1);
  auto* list = codes->add_subcommand(
      "list",
      "the codes of a game, top first: id, player, code, posted, networks that reported it not "
      "working (tab-separated)");
  list->add_option("GAME_ID", command.number, "the game's id")->required();
  list->callback([&command] { command.run = list_codes; });
  auto* remove = codes->add_subcommand(
      "remove", "remove a code and the copies recorded of it; no instance lists it any more");
  remove->add_option("CODE_ID", command.number, "the code's id")->required();
  remove->callback([&command] { command.run = remove_code; });
}

}  // namespace codeswap
