// `codes list` shows a game's codes as the store holds them; `codes remove` takes a code and its
// copies away while the service runs, and no running instance lists it afterwards.

#include <gmock/gmock.h>

#include <regex>

#include "tests/service/operator/operator_fixture.h"

namespace codeswap {
namespace {

using ::testing::Each;
using ::testing::ElementsAre;
using ::testing::HasSubstr;

class CodesCommands : public OperatorFixture {
 protected:
  std::int64_t total_codes(const std::string& game) {
    const Reply reply = get_list();
    for (const auto& row : reply.json["data"]) {
      if (row["idd"] == game) return row["totalcodes"].get<std::int64_t>();
    }
    return -1;
  }
};

TEST_P(CodesCommands, ARemovedCodeIsListedByNoRunningInstanceAndItsIdIsNeverGivenAgain) {
  stop();
  lift_limits(config);
  start();
  const std::vector<std::string> emails = {"ann@example.com", "bo@example.com", "cy@example.com"};
  std::vector<std::string> passes;
  std::vector<std::int64_t> ids;
  for (const auto& email : emails) {
    passes.push_back(validated_pass(email));
    const Reply posted = post_key(email, passes.back(), "101", "CODE-" + email.substr(0, 2), "0");
    ASSERT_EQ(posted.json["error"], 3) << posted.body;
    ids.push_back(posted.json["id_codeadded"].get<std::int64_t>());
    clock.advance_minutes(1);
  }
  // Two copies of ann's code, and one of bo's that stays.
  const std::string ann = std::to_string(ids[0]);
  ASSERT_EQ(add_code(emails[1], passes[1], "101", ann, "1", ann, "0").json["ok"], 1);
  ASSERT_EQ(add_code(emails[2], passes[2], "101", ann, "1", ann, "0").json["ok"], 1);
  ASSERT_EQ(add_code(emails[0], passes[0], "101", ann, "1", std::to_string(ids[1]), "0").json["ok"],
            1);
  // Every instance has the list and the catalogue's counts kept from here on.
  ASSERT_THAT(listed_ids("101"), Each(ElementsAre(ids[2], ids[1], ids[0])));
  ASSERT_EQ(total_codes("101"), 3);

  const Outcome listed = operate({"codes", "list", "101"});
  EXPECT_EQ(listed.status, 0) << listed.err;
  EXPECT_EQ(listed.out,
            std::to_string(ids[2]) + "\tcy@example.com\tCODE-cy\t2023-11-14T22:15:20Z\t0\n" +
                std::to_string(ids[1]) + "\tbo@example.com\tCODE-bo\t2023-11-14T22:14:20Z\t0\n" +
                ann + "\tann@example.com\tCODE-an\t2023-11-14T22:13:20Z\t0\n");

  const Outcome removed = operate({"codes", "remove", ann});
  EXPECT_EQ(removed.status, 0) << removed.err;
  EXPECT_EQ(removed.out, "removed code " + ann + " of game 101 and 2 copies of it\n");
  // Logged as a request is: time, who, what, status and the rows it changed.
  EXPECT_TRUE(std::regex_search(
      removed.err, std::regex("(^|\n)\\d{4}-\\d\\d-\\d\\dT\\d\\d:\\d\\d:\\d\\dZ operator:\\S+ "
                              "REMOVE /codes/" +
                              ann + " 200 3\n")))
      << removed.err;
  EXPECT_THAT(listed_ids("101"), Each(ElementsAre(ids[2], ids[1])));
  for (int ask = 0; ask < 2; ++ask) EXPECT_EQ(total_codes("101"), 2);
  EXPECT_EQ(count("SELECT COUNT(*) FROM copies WHERE code_id = " + ann), 0);
  EXPECT_EQ(count("SELECT COUNT(*) FROM copies"), 1);

  // The top code's id is the largest, the one the next post would have got.
  ASSERT_EQ(operate({"codes", "remove", std::to_string(ids[2])}).status, 0);
  const Reply again = post_key(emails[0], passes[0], "101", "CODE-an", "0");
  ASSERT_EQ(again.json["error"], 3) << again.body;
  EXPECT_GT(again.json["id_codeadded"].get<std::int64_t>(), ids[2]);
  EXPECT_THAT(listed_ids("101"),
              Each(ElementsAre(again.json["id_codeadded"].get<std::int64_t>(), ids[1])));

  struct Refused {
    std::vector<std::string> command;
    std::string error;
  };
  const Refused refused[] = {
      {{"codes", "remove", ann}, "codeswap-service: no code " + ann + "\n"},
      {{"codes", "remove", "0"}, "codeswap-service: no code 0\n"},
      {{"codes", "list", "9999"}, "codeswap-service: no game 9999\n"},
  };
  for (const auto& c : refused) {
    const Outcome outcome = operate(c.command);
    EXPECT_EQ(outcome.status, 1) << c.command[2];
    EXPECT_THAT(outcome.err, HasSubstr(c.error));
    EXPECT_EQ(outcome.out, "");
  }
  EXPECT_THAT(listed_ids("101"),
              Each(ElementsAre(again.json["id_codeadded"].get<std::int64_t>(), ids[1])));
}

CODESWAP_ON_EVERY_STORE(CodesCommands);

}  // namespace
}  // namespace codeswap
