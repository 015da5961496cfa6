// `players block` and `players unblock` while the service runs: a blocked address cannot post
// ("error" 2) and is mailed nothing ("valid" 0, the outbox stays as it was) by any instance, even
// one that already knows its pass; unblocked, it can again.

#include <gmock/gmock.h>

#include <regex>

#include "tests/service/operator/operator_fixture.h"

namespace codeswap {
namespace {

using ::testing::HasSubstr;

class PlayersCommands : public OperatorFixture {};

TEST_P(PlayersCommands, ABlockedAddressPostsNothingAndGetsNoMailUntilUnblocked) {
  stop();
  lift_limits(config);
  start();
  const std::string email = "ann@example.com";
  const std::string pass = validated_pass(email);
  const int instances = store_engine == StoreEngine::PostgresTwoInstances ? 2 : 1;
  int posts = 0;
  const auto next_code = [&] { return "ANN-" + std::to_string(++posts); };
  // Every instance has the pass checked, and so remembered, before the block.
  std::string accepted;
  for (int i = 0; i < instances; ++i) {
    accepted = next_code();
    const Reply posted = post_key(email, pass, "101", accepted, "0");
    ASSERT_EQ(posted.json["error"], i == 0 ? 3 : 4) << posted.body;
  }

  struct Step {
    std::vector<std::string> command;
    int status;
    std::string said;  // on standard output, or on standard error when refused
    bool blocked;      // afterwards
  };
  const Step steps[] = {
      {{"players", "block", "ANN@example.com"}, 0, "blocked ANN@example.com\n", true},
      {{"players", "block", email}, 0, email + " was blocked already\n", true},
      {{"players", "unblock", email}, 0, "unblocked " + email + "\n", false},
      {{"players", "unblock", email}, 0, email + " was not blocked\n", false},
      {{"players", "block", "nobody@example.com"}, 1, "no such address nobody@example.com", false},
      {{"players", "block", email}, 0, "blocked " + email + "\n", true},
  };
  for (const auto& step : steps) {
    const std::string what = step.command[1] + " " + step.command[2];
    const Outcome outcome = operate(step.command);
    EXPECT_EQ(outcome.status, step.status) << what << ": " << outcome.err;
    EXPECT_THAT(step.status == 0 ? outcome.out : outcome.err, HasSubstr(step.said)) << what;
    const std::string logged = step.status == 0 ? " 200 " : " 404 0\n";
    EXPECT_TRUE(std::regex_search(
        outcome.err, std::regex("Z operator:\\S+ " +
                                std::string(step.command[1] == "block" ? "BLOCK" : "UNBLOCK") +
                                " /players/\\S+" + logged)))
        << what << ": " << outcome.err;

    // Past the mail interval, so only a block keeps the mail back.
    clock.advance_minutes(10);
    for (int i = 0; i < instances; ++i) {
      const std::string code = next_code();
      const Reply posted = post_key(email, pass, "101", code, "0");
      EXPECT_EQ(posted.json["error"], step.blocked ? 2 : 4) << what << ": " << posted.body;
      EXPECT_EQ(posted.json.contains("id_codeadded"), !step.blocked) << what;
      if (!step.blocked) accepted = code;
    }
    // A refused post changed nothing.
    EXPECT_EQ(list_codes("Email", "0", "101").json["data"][0]["code"], accepted) << what;
    const auto mails = outbox().size();
    const Reply asked = check_email(email);
    EXPECT_EQ(asked.json, nlohmann::json({{"valid", step.blocked ? 0 : 3}})) << what;
    EXPECT_EQ(outbox().size(), mails + (step.blocked ? 0 : 1)) << what;
  }
}

// Opening the link opens a window for the pass; a block closes it to the address as well.
TEST_P(PlayersCommands, ABlockedAddressIsHandedNoPassFromALinkItOpened) {
  const std::string email = "bea@example.com";
  ASSERT_EQ(check_email(email).json["valid"], 2);
  ASSERT_EQ(outbox().size(), 1u);
  ASSERT_EQ(confirm_link(link_target(outbox()[0])).status, 200);

  ASSERT_EQ(operate({"players", "block", email}).status, 0);
  EXPECT_EQ(check_email(email).json, nlohmann::json({{"valid", 0}}));
  ASSERT_EQ(operate({"players", "unblock", email}).status, 0);
  const Reply validated = check_email(email);
  EXPECT_EQ(validated.json["valid"], 1) << validated.body;
  EXPECT_EQ(post_key(email, validated.json.value("codi", ""), "101", "BEA-1", "0").json["error"],
            3);
  EXPECT_EQ(outbox().size(), 1u);
}

CODESWAP_ON_EVERY_STORE(PlayersCommands);

}  // namespace
}  // namespace codeswap
