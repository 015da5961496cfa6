/*
 * Registers `catalogue load` with the argument parser and carries it out. Parsing only stores the
 * file name and the function to run in the shared command; the store is touched later, when that
 * function is called. It then reads the file, applies it, reports the differences on the answer
 * stream and ends with one log line, whether the file was refused or loaded.
 */
#include "service/operator/catalogue_commands.h"

#include "service/store/catalogue_file.h"
#include "service/store/catalogue_loading.h"

namespace codeswap {

namespace {

// "added 2: 104, 105 (3 codes)"; nothing when there are none.
void print_games(std::ostream& out, const char* what,
                 const std::vector<CatalogueChanges::Game>& games, bool with_codes) {
  if (games.empty()) return;
  out << what << " " << games.size() << ":";
  const char* separator = " ";
  for (const auto& game : games) {
    out << separator << game.id;
    if (with_codes) out << " (" << game.codes << (game.codes == 1 ? " code)" : " codes)");
    separator = ", ";
  }
  out << "\n";
}

int load_catalogue_file(const OperatorCommand& command, OperatorStore& store,
                        OperatorOutput& output) {
  const CatalogueFile file = CatalogueFile::read(command.text);
  // A file that could not be read stops here, before load_catalogue, so the stored catalogue stays
  // as it was and the log shows 400 with 0 rows.
  if (!file.error.empty()) {
    output.err << "codeswap-service: catalogue not loaded: " << file.error << "\n";
    output.log.change("LOAD", "/catalogue", 400, 0);
    return kOperatorFailed;
  }
  const CatalogueLoad load =
      load_catalogue(store.catalogue(), store.codes(), file, store.clock.now_seconds());
  const CatalogueChanges& changes = load.changes;
  std::ostream& out = output.out;
  out << "loaded " << file.entries.size() << " entries from " << command.text << "\n";
  print_games(out, "added", changes.added, false);
  print_games(out, "listed again, with the codes they kept", changes.returned, true);
  print_games(out, "changed", changes.changed, false);
  if (changes.moved > 0) out << "moved " << changes.moved << "\n";
  print_games(out, "no longer listed, their codes kept", changes.hidden, true);
  if (changes.promotions_changed) {
    out << "promotions " << changes.promotions_after << " (were " << changes.promotions_before
        << ")\n";
  }
  out << "demo codes " << file.demo_codes.size() << ": " << load.demo.placed << " new, "
      << load.demo.replaced << " replaced, " << load.demo.skipped.size() << " skipped\n";
  for (const auto& code : load.demo.skipped) {
    out << "demo code " << code.code << " of game " << code.game_id
        << " skipped: another player already posted it\n";
  }
  // Adds up what the load changed: 2 games added, 1 changed, 3 moved, promotions changed to 4 and
  // 5 new demo codes are logged as 15 rows. Unchanged promotions and skipped demo codes add
  // nothing.
  const std::int64_t rows =
      static_cast<std::int64_t>(changes.added.size() + changes.returned.size() +
                                changes.changed.size() + changes.hidden.size()) +
      changes.moved + (changes.promotions_changed ? changes.promotions_after : 0) +
      load.demo.placed + load.demo.replaced;
  output.log.change("LOAD", "/catalogue", 200, rows);
  return 0;
}

}  // namespace

void add_catalogue_commands(CLI::App& app, OperatorCommand& command) {
  auto* catalogue =
      app.add_subcommand("catalogue", "the catalogue of games")->require_subcommand(1);
  auto* load = catalogue->add_subcommand(
      "load",
      "load or replace the catalogue from a catalogue file (as --catalogue); games left out stop "
      "being listed and keep their codes");
  load->add_option("FILE", command.text, "JSON catalogue file")->required();
  // `command` is captured by reference and filled during parsing, so it must outlive the parse.
  load->callback([&command] { command.run = load_catalogue_file; });
}

}  // namespace codeswap
