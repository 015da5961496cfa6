// `store show` counts what the store holds, game by game, and shows no secret.

#include <gmock/gmock.h>

#include "service/store/schema_version.h"
#include "tests/service/operator/operator_fixture.h"

namespace codeswap {
namespace {

using ::testing::HasSubstr;
using ::testing::Not;

class StoreCommands : public OperatorFixture {};

TEST_P(StoreCommands, ShowCountsWhatTheStoreHoldsAndNoSecret) {
  stop();
  lift_limits(config);
  start();
  const std::string ann = validated_pass("ann@example.com");
  const std::string bo = validated_pass("bo@example.com");
  ASSERT_EQ(check_email("cy@example.com").json["valid"], 2);  // registered, not validated
  const Reply posted = post_key("ann@example.com", ann, "101", "ANN-1", "0");
  ASSERT_EQ(posted.json["error"], 3);
  const Reply gamma = post_key("ann@example.com", ann, "103", "ANN-3", "0");
  ASSERT_EQ(gamma.json["error"], 3);
  ASSERT_EQ(post_key("bo@example.com", bo, "101", "BO-1", "0").json["error"], 3);
  const std::string id = std::to_string(posted.json["id_codeadded"].get<std::int64_t>());
  ASSERT_EQ(add_code("bo@example.com", bo, "101", id, "1", id, "0").json["ok"], 1);
  ASSERT_EQ(operate({"players", "block", "bo@example.com"}).status, 0);
  ASSERT_EQ(
      operate({"codes", "remove", std::to_string(gamma.json["id_codeadded"].get<std::int64_t>())})
          .status,
      0);
  // The new catalogue leaves game 102 out.
  const auto file = folder / "two-games.json";
  std::ofstream(file) << R"({"entries": [{"id": 103, "name": "Gamma Game", "kind": "Gift"},
                                         {"id": 101, "name": "Alpha Game", "kind": "Friend"}]})";
  ASSERT_EQ(operate({"catalogue", "load", file.string()}).status, 0);

  const Outcome shown = operate({"store", "show"});
  EXPECT_EQ(shown.status, 0) << shown.err;
  EXPECT_EQ(shown.out, "schema version " + std::to_string(kStoreSchemaVersion) +
                           "\n"
                           "games 3 (2 listed, 1 not listed)\n"
                           "promotions 0\n"
                           "players 3 (2 validated, 1 blocked), demo players 0\n"
                           "codes 2 (1 removed)\n"
                           "copies 1\n"
                           "game 103\t0 codes\tlisted\tGamma Game\n"
                           "game 101\t2 codes\tlisted\tAlpha Game\n"
                           "game 102\t0 codes\tnot listed\tBeta Game\n");
  // Changing nothing, it logs nothing.
  EXPECT_EQ(shown.err, "");
  for (const auto& secret : {ann, bo}) EXPECT_THAT(shown.out, Not(HasSubstr(secret)));
  const auto connection = open_store();
  for (const char* hashes :
       {"SELECT pass_hash FROM passes", "SELECT token_hash FROM validation_tokens"}) {
    auto query = connection->query(hashes);
    while (query.next()) EXPECT_THAT(shown.out, Not(HasSubstr(query.text(0)))) << hashes;
  }
}

CODESWAP_ON_EVERY_STORE(StoreCommands);

}  // namespace
}  // namespace codeswap
