// Moving up from SQLite: the copy of a store serves exactly what the original served.

#include "service/store/store_copy.h"

#include "tests/service/postgres_server_fixture.h"
#include "tests/service/service_fixture.h"

namespace codeswap {
namespace {

class StoreCopying : public ServiceFixture {
 protected:
  // What the app would see of the store, as the bytes that go out.
  std::vector<std::string> replies(
      const std::vector<std::pair<std::string, std::string>>& players) {
    std::vector<std::string> bodies{get_list().body};
    for (const char* game : {"101", "102", "103"}) {
      bodies.push_back(list_codes("Email", "0", game).body);
      for (const auto& [email, pass] : players)
        bodies.push_back(list_codes(email, pass, game).body);
    }
    return bodies;
  }
  std::string sqlite_path() const {
    return (std::filesystem::path(config.data_dir) / "codeswap.db").string();
  }
};

TEST_F(StoreCopying, TheCopyOnPostgresAnswersByteForByteAsTheSqliteStoreDid) {
  const std::vector<std::string> emails = {"ann@example.com", "bo@example.com", "cy@example.com"};
  std::vector<std::pair<std::string, std::string>> players;
  for (const auto& email : emails) {
    players.emplace_back(email, validated_pass(email));
    clock.advance_minutes(1);
  }
  std::vector<std::string> ids;
  for (std::size_t i = 0; i < players.size(); ++i) {
    for (const char* game : {"101", "103"}) {
      const Reply posted = post_key(players[i].first, players[i].second, game,
                                    "C" + std::to_string(i) + "-" + game, "0");
      ASSERT_EQ(posted.json["error"], 3) << posted.body;
      ids.push_back(std::to_string(posted.json["id_codeadded"].get<std::int64_t>()));
    }
  }
  // Copies make "eachother" marks; a mail not yet opened comes along too.
  ASSERT_EQ(add_code(emails[1], players[1].second, "101", ids[2], "1", ids[0], "0").json["ok"], 1);
  ASSERT_EQ(add_code(emails[0], players[0].second, "101", ids[0], "1", ids[2], "0").json["ok"], 1);
  // So does a link opened and not yet picked up, whose page still says so.
  ASSERT_EQ(check_email("opened@example.com").json["valid"], 2);
  const std::string opened = link_target(outbox().back());
  ASSERT_EQ(confirm_link(opened).status, 200);
  clock.advance_minutes(1);
  ASSERT_EQ(check_email("pending@example.com").json["valid"], 2);
  const std::vector<std::string> before = replies(players);
  stop();

  const std::string url = PostgresTestServer::instance().new_database();
  const StoreCopy copy = copy_sqlite_store(sqlite_path(), url);
  ASSERT_EQ(copy.error, "");
  EXPECT_GT(copy.rows, 0);
  store_engine = StoreEngine::Postgres;
  config.database_url = url;
  start();
  EXPECT_EQ(replies(players), before);
  EXPECT_EQ(count("SELECT COUNT(*) FROM copies"), 2);
  // The copies come with the index who copied a code is found through.
  EXPECT_EQ(count("SELECT COUNT(*) FROM pg_indexes WHERE indexname = 'copies_code'"), 1);
  EXPECT_EQ(count("SELECT COUNT(*) FROM validation_tokens"), 1);
  EXPECT_NE(get(opened).body.find("Address confirmed"), std::string::npos);
  EXPECT_NE(get(link_target(outbox().back())).body.find("The mail was asked for on 2023-11-14 at "),
            std::string::npos);

  // The moved store goes on as the old one would have: the pending link opens, new ids follow
  // the copied ones, and a second copy into it is refused.
  EXPECT_EQ(confirm_link(link_target(outbox().back())).status, 200);
  EXPECT_EQ(check_email("pending@example.com").json["valid"], 1);
  const Reply next = post_key(emails[2], players[2].second, "102", "NEXT-1", "0");
  EXPECT_EQ(next.json["id_codeadded"], std::stoll(ids.back()) + 1) << next.body;
  EXPECT_NE(copy_sqlite_store(sqlite_path(), url).error.find("not empty"), std::string::npos);
  EXPECT_NE(copy_sqlite_store((folder / "missing.db").string(), url).error, "");
}

// An operator's marks come along: a blocked player stays blocked, and a removed code's id is
// still never given again.
TEST_F(StoreCopying, BlockedPlayersAndRemovedCodeIdsComeAlong) {
  const std::string ann = validated_pass("ann@example.com");
  const std::string bo = validated_pass("bo@example.com");
  const Reply posted = post_key("ann@example.com", ann, "101", "ANN-1", "0");
  ASSERT_EQ(posted.json["error"], 3) << posted.body;
  const std::string id = std::to_string(posted.json["id_codeadded"].get<std::int64_t>());
  stop();
  // As `players block` and `codes remove` leave the store.
  open_store()->execute(("UPDATE users SET blocked = 1 WHERE email = 'bo@example.com';"
                         "DELETE FROM codes WHERE id = " +
                         id +
                         ";"
                         "INSERT INTO removed_codes (id, game_id, removed_at) VALUES (" +
                         id + ", 101, 1)")
                            .c_str());

  const std::string url = PostgresTestServer::instance().new_database();
  ASSERT_EQ(copy_sqlite_store(sqlite_path(), url).error, "");
  store_engine = StoreEngine::Postgres;
  config.database_url = url;
  start();
  const Reply again = post_key("ann@example.com", ann, "101", "ANN-1", "0");
  ASSERT_EQ(again.json["error"], 3) << again.body;
  EXPECT_GT(again.json["id_codeadded"].get<std::int64_t>(), std::stoll(id));
  EXPECT_EQ(post_key("bo@example.com", bo, "101", "BO-1", "0").json,
            nlohmann::json({{"error", 2}}));
}

}  // namespace
}  // namespace codeswap
