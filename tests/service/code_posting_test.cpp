// PostYourKey's rules: what moves to the top and when, and which codes the service refuses.

#include "tests/service/service_fixture.h"

namespace codeswap {
namespace {

class CodePosting : public OnEveryStore<> {
 protected:
  void SetUp() override {
    ServiceFixture::SetUp();
    mine = validated_pass(me);
    theirs = validated_pass(other);
  }
  // The codes of game 101 as the public sees them, top first.
  std::vector<std::string> order() {
    std::vector<std::string> codes;
    const Reply reply = list_codes("Email", "0", "101");
    for (const auto& row : reply.json["data"]) codes.push_back(row["code"]);
    return codes;
  }
  int post(const std::string& key, const std::string& repost) {
    return post_key(me, mine, "101", key, repost).json.value("error", -1);
  }

  const std::string me = "me@example.com";
  const std::string other = "other@example.com";
  std::string mine;
  std::string theirs;
};

TEST_P(CodePosting, CoolDownDecidesWhatMovesToTheTop) {
  ASSERT_EQ(post("MINE-1", "0"), 3);
  clock.advance_minutes(1);
  ASSERT_EQ(post_key(other, theirs, "101", "THEIRS-1", "0").json["error"], 3);
  ASSERT_EQ(order(), (std::vector<std::string>{"THEIRS-1", "MINE-1"}));

  struct Step {
    int minutes_later;
    const char* key;
    const char* repost;
    int error;
    std::vector<std::string> order;
  };
  const Step steps[] = {
      // 599 minutes after posting: the cool-down still runs, whatever the app asks.
      {598, "MINE-1", "1", 1, {"THEIRS-1", "MINE-1"}},
      {0, "MINE-2", "1", 4, {"THEIRS-1", "MINE-2"}},  // replaced in place
      {0, "MINE-2", "0", 1, {"THEIRS-1", "MINE-2"}},
      // 600 minutes: a resubmit moves the same code up, and restarts the cool-down.
      {1, "MINE-2", "0", 1, {"THEIRS-1", "MINE-2"}},  // no "repost": stays
      {0, "MINE-2", "1", 5, {"MINE-2", "THEIRS-1"}},
      {0, "MINE-2", "1", 1, {"MINE-2", "THEIRS-1"}},
      {600, "MINE-3", "0", 4, {"MINE-3", "THEIRS-1"}},  // over, no "repost": replaced in place
  };
  for (const auto& step : steps) {
    clock.advance_minutes(step.minutes_later);
    EXPECT_EQ(post(step.key, step.repost), step.error) << step.key << " repost " << step.repost;
    EXPECT_EQ(order(), step.order) << step.key;
  }
  // Over, and a new code with "repost": it replaces the old one and goes to the top.
  clock.advance_minutes(1);
  ASSERT_EQ(post_key(other, theirs, "101", "THEIRS-1", "1").json["error"], 5);
  EXPECT_EQ(order(), (std::vector<std::string>{"THEIRS-1", "MINE-3"}));
  EXPECT_EQ(post("MINE-4", "1"), 4);
  EXPECT_EQ(order(), (std::vector<std::string>{"MINE-4", "THEIRS-1"}));
  EXPECT_EQ(count("SELECT COUNT(*) FROM codes"), 2);
}

TEST_P(CodePosting, CodeFormAndGameAreCheckedByTheService) {
  struct Case {
    std::string key;
    std::string regal;
    int status;
  };
  const Case cases[] = {
      {"", "101", 400},
      {"has space", "101", 400},
      {"semi;colon", "101", 400},
      {"under_score", "101", 400},
      {"\xc3\xa9t\xc3\xa9", "101", 400},
      {std::string(65, 'A'), "101", 400},
      {"FINE", "999", 404},  // no such game
      {"FINE", "0", 400},    // promotional entries are no game
      {"FINE", "10x", 400},
      {"FINE", "-101", 400},
      {std::string(64, 'A'), "101", 200},
      {"--..", "101", 200},  // dashes and dots alone are a code
  };
  for (const auto& c : cases) {
    const Reply reply = post_key(me, mine, c.regal, c.key, "0");
    EXPECT_EQ(reply.status, c.status) << "key " << c.key << " regal " << c.regal;
    if (c.status != 200) {
      EXPECT_TRUE(reply.json.contains("default")) << c.key;
    }
  }
  EXPECT_EQ(count("SELECT COUNT(*) FROM codes"), 1);  // the second valid post replaced the first
}

TEST_P(CodePosting, PostingIsLimitedPerAddress) {
  stop();
  config.post_limit_per_address = 3;
  start();
  for (int i = 0; i < 3; ++i) EXPECT_EQ(post("K" + std::to_string(i), "0"), i == 0 ? 3 : 4);
  const Reply refused = post_key(me, mine, "101", "K9", "0");
  EXPECT_EQ(refused.status, 429);
  EXPECT_TRUE(refused.json.contains("default"));
  EXPECT_EQ(post_key(other, theirs, "101", "OTHER", "0").json["error"], 3);
  clock.advance_minutes(20);  // a third of the hour gives one post back
  EXPECT_EQ(post("K9", "0"), 4);
}

// Anyone can send posts with a player's address; only the player's own posts count against
// the address's limit.
TEST_P(CodePosting, PostsWithAWrongPassDoNotUseUpThePlayersLimit) {
  for (int i = 0; i < 30; ++i) {
    const std::string source = "127.0.0." + std::to_string(10 + i);
    const Reply reply = post_from(source, post_key_body(me, theirs, "101", "BOT-1", "0"));
    ASSERT_EQ(reply.json, nlohmann::json({{"error", 2}})) << source << " " << reply.body;
  }
  EXPECT_EQ(post("MINE-1", "0"), 3);
}

// Only a post with the pass is counted against its client: wrong passes, however many and from
// however many addresses, leave the client's post and the buckets' table as they were.
TEST_P(CodePosting, PostsWithAWrongPassTakeNothingFromTheClient) {
  stop();
  config.post_limit_per_client = 1;
  start();
  for (int i = 0; i < 5; ++i) {
    const std::string source = "127.0.4." + std::to_string(10 + i);
    ASSERT_EQ(post_from(source, post_key_body(me, "wrong", "101", "BOT-1", "0")).json,
              nlohmann::json({{"error", 2}}))
        << source;
    ASSERT_EQ(post_from("127.0.4.9", post_key_body(me, "wrong", "101", "BOT-1", "0")).json,
              nlohmann::json({{"error", 2}}));
  }
  if (on_postgres()) {
    EXPECT_EQ(count("SELECT COUNT(*) FROM rate_buckets WHERE name LIKE 'post-%'"), 0);
  }
  EXPECT_EQ(post_from("127.0.4.9", post_key_body(me, mine, "101", "MINE-1", "0")).json["error"], 3);
  EXPECT_EQ(post_from("127.0.4.9", post_key_body(me, mine, "101", "MINE-2", "0")).status, 429);
}

CODESWAP_ON_EVERY_STORE(CodePosting);

}  // namespace
}  // namespace codeswap
