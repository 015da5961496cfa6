/*
 * Blocks or unblocks a registered address. Both verbs lead to one function that differs only by a
 * flag, which a small lambda supplies because `run` has no parameter for it. The result from the
 * account store decides the message, the exit status and the log line: an unknown address fails
 * with 404, an address already in the wanted state succeeds with 0 rows, and a real change counts
 * 1.
 */
#include "service/operator/players_commands.h"

namespace codeswap {

namespace {

int set_blocked(const OperatorCommand& command, OperatorStore& store, OperatorOutput& output,
                bool blocked) {
  const char* method = blocked ? "BLOCK" : "UNBLOCK";
  // The log names the account by its number, as the access log names no address.
  const auto user = store.accounts().find_user(command.text);
  // The id is looked up separately, since set_blocked answers only a result. Account 17 gives
  // /players/17, an unknown address /players/-.
  const std::string path = "/players/" + (user ? std::to_string(user->id) : std::string("-"));
  switch (store.accounts().set_blocked(command.text, blocked)) {
    case AccountStore::BlockResult::NoSuchAddress:
      output.err << "codeswap-service: no such address " << command.text << "\n";
      output.log.change(method, path, 404, 0);
      return kOperatorFailed;
    // Repeating a command is no error, so a script may run it twice.
    case AccountStore::BlockResult::AlreadySo:
      output.out << command.text << (blocked ? " was blocked already\n" : " was not blocked\n");
      output.log.change(method, path, 200, 0);
      return 0;
    case AccountStore::BlockResult::Changed:
      break;
  }
  output.out << (blocked ? "blocked " : "unblocked ") << command.text << "\n";
  output.log.change(method, path, 200, 1);
  return 0;
}

}  // namespace

void add_players_commands(CLI::App& app, OperatorCommand& command) {
  auto* players = app.add_subcommand("players", "registered addresses")->require_subcommand(1);
  auto* block = players->add_subcommand(
      "block", "the address may post no code and gets no validation mail, from any instance");
  block->add_option("ADDRESS", command.text, "the player's e-mail address")->required();
  block->callback([&command] {
    command.run = [](const OperatorCommand& c, OperatorStore& store, OperatorOutput& output) {
      return set_blocked(c, store, output, true);
    };
  });
  auto* unblock = players->add_subcommand("unblock", "the address may post and be mailed again");
  unblock->add_option("ADDRESS", command.text, "the player's e-mail address")->required();
  unblock->callback([&command] {
    command.run = [](const OperatorCommand& c, OperatorStore& store, OperatorOutput& output) {
      return set_blocked(c, store, output, false);
    };
  });
}

}  // namespace codeswap
