/*
 * Prints the store's counts and then one line per game; it takes no argument and writes no log
 * line.
 */
#include "service/operator/store_commands.h"

#include "service/store/store_summary.h"

namespace codeswap {

namespace {

int show_store(const OperatorCommand&, OperatorStore& store, OperatorOutput& output) {
  const int version = store.schema_version();
  const StoreSummary summary = summarize_store(store.pool());
  // The summary marks each game as listed or not, and the total is counted here. It cannot exceed
  // the number of games, so the unsigned subtraction below does not wrap: 5 games with 4 listed
  // print as "games 5 (4 listed, 1 not listed)".
  std::int64_t listed = 0;
  for (const auto& game : summary.games) listed += game.listed ? 1 : 0;
  std::ostream& out = output.out;
  out << "schema version " << version << "\n"
      << "games " << summary.games.size() << " (" << listed << " listed, "
      << summary.games.size() - static_cast<std::size_t>(listed) << " not listed)\n"
      << "promotions " << summary.promotions << "\n"
      << "players " << summary.players << " (" << summary.validated_players << " validated, "
      << summary.blocked_players << " blocked), demo players " << summary.demo_players << "\n"
      << "codes " << summary.codes << " (" << summary.removed_codes << " removed)\n"
      << "copies " << summary.copies << "\n";
  // The fields are separated by tabs with the name last, for instance "game 104", "1 code",
  // "listed" and then the name.
  for (const auto& game : summary.games) {
    out << "game " << game.id << '\t' << game.codes << (game.codes == 1 ? " code" : " codes")
        << '\t' << (game.listed ? "listed" : "not listed") << '\t' << game.name << "\n";
  }
  return 0;
}

}  // namespace

void add_store_commands(CLI::App& app, OperatorCommand& command) {
  auto* store = app.add_subcommand("store", "the store itself")->require_subcommand(1);
  store->add_subcommand("show", "schema version, games, players, codes and copies, counted")
      ->callback([&command] { command.run = show_store; });
}

}  // namespace codeswap
