// Demo codes from the catalogue file: listed and counted like posted codes, placed once however
// often the file is loaded, never taking a real player's code, and owned by players nobody can
// log in as.

#include <algorithm>
#include <fstream>
#include <map>

#include "service/store/catalogue_file.h"
#include "tests/service/service_fixture.h"

namespace codeswap {
namespace {

// Five codes by three players. demo-ava and demo-ben each have a code in two games, and game 103
// has none, so account sharing and an empty game can both be tested. Tests edit this text by
// searching for pieces of it, so those pieces have to stay findable when it changes.
constexpr const char* kDemoCatalogue = R"json({"entries": [
  {"id": 0, "name": "Spotlight", "kind": "Promo", "url": "https://spotlight.example.com/"},
  {"id": 101, "name": "Alpha Game", "kind": "Friend", "demo_codes": [
    {"code": "AL-1111-2222-3333", "player": "demo-ava"},
    {"code": "al.4444.5555", "player": "demo-ben"},
    {"code": "ALPHA7Q2M9XKD", "player": "demo-cleo"}]},
  {"id": 102, "name": "Beta Game", "kind": "Invite", "demo_codes": [
    {"code": "BETA-INVITE-7Q2M-9XKD-4LPA-8RTE-55", "player": "demo-ava"},
    {"code": "B-2", "player": "demo-ben"}]},
  {"id": 103, "name": "Gamma Game", "kind": "Gift"}
]})json";

std::filesystem::path demo_catalogue_path() {
  // The sources sit two folders above this file.
  return std::filesystem::path(__FILE__).parent_path().parent_path().parent_path() / "service" /
         "demo" / "catalogue.json";
}

TEST(DemoCodesInTheFile, RefusesCodesThatCouldNotBePostedAndPlayersThatCouldLogIn) {
  struct Case {
    std::string what;
    // Pasted into the JSON as raw text, so a case can also give something that is not an array.
    std::string demo_codes;  // the "demo_codes" of game 7, the file's second entry
    std::string named;       // part of the error
  };
  const Case cases[] = {
      {"not an array", R"({"code": "A-1", "player": "demo-ava"})",
       "\"demo_codes\" must be an array"},
      {"code not an object", R"(["A-1"])", "demo code 0 is not an object"},
      {"no code", R"([{"player": "demo-ava"}])", "demo code 0 needs a \"code\""},
      {"number code", R"([{"code": 1234, "player": "demo-ava"}])", "demo code 0 needs a \"code\""},
      {"empty code", R"([{"code": "", "player": "demo-ava"}])", "demo code 0 needs a \"code\""},
      {"space in code",
       R"([{"code": "A-1", "player": "demo-ava"}, {"code": "A 2", "player": "b"}])",
       "demo code 1 needs a \"code\""},
      {"code of 65", R"([{"code": ")" + std::string(65, 'A') + R"(", "player": "demo-ava"}])",
       "demo code 0 needs a \"code\""},
      {"no player", R"([{"code": "A-1"}])", "demo code 0 needs a \"player\""},
      {"player that is an address", R"([{"code": "A-1", "player": "ava@example.com"}])",
       "demo code 0 needs a \"player\""},
      {"player with a space", R"([{"code": "A-1", "player": "demo ava"}])",
       "demo code 0 needs a \"player\""},
      {"repeated code",
       R"([{"code": "A-1", "player": "demo-ava"}, {"code": "A-1", "player": "b"}])",
       "demo code 1 repeats code A-1"},
      {"two codes of one player",
       R"([{"code": "A-1", "player": "demo-ava"}, {"code": "A-2", "player": "demo-ava"}])",
       "demo code 1 gives player demo-ava a second code"},
  };
  for (const auto& c : cases) {
    // Entry 6 is valid and comes first, so the empty results below show that one bad demo code
    // rejects the whole file and not just its own entry. It also keeps position and id apart: the
    // error has to say entry 1, counted from 0, and id 7.
    const std::string text = std::string(R"({"entries": [{"id": 6, "name": "F", "kind": "Gift"},
                                    {"id": 7, "name": "G", "kind": "Gift", "demo_codes": )") +
                             c.demo_codes + "}]}";
    const CatalogueFile file = CatalogueFile::parse(text);
    EXPECT_NE(file.error.find("entry 1 (id 7) " + c.named), std::string::npos)
        << c.what << ": " << file.error;
    EXPECT_TRUE(file.entries.empty()) << c.what;
    EXPECT_TRUE(file.demo_codes.empty()) << c.what;
  }

  // The code and the player are both well formed here, so the refusal can only come from the entry
  // being promotional.
  const CatalogueFile promo = CatalogueFile::parse(
      R"({"entries": [{"id": 0, "name": "P", "kind": "Promo", "url": "https://p.example.com/",
                       "demo_codes": [{"code": "A-1", "player": "demo-ava"}]}]})");
  EXPECT_NE(promo.error.find("entry 0 (id 0) is promotional"), std::string::npos) << promo.error;

  const CatalogueFile good = CatalogueFile::parse(kDemoCatalogue);
  ASSERT_EQ(good.error, "");
  // The codes of all games form one flat list in file order: indexes 0 to 2 belong to game 101, 3
  // and 4 to game 102.
  ASSERT_EQ(good.demo_codes.size(), 5u);
  EXPECT_EQ(good.demo_codes[0].game_id, 101);
  EXPECT_EQ(good.demo_codes[2].code, "ALPHA7Q2M9XKD");
  EXPECT_EQ(good.demo_codes[3].game_id, 102);
  EXPECT_EQ(good.demo_codes[3].player, "demo-ava");
}

TEST(DemoCodesInTheFile, DemoCatalogueShowsCodesInMostGamesAndNoneInAFew) {
  const CatalogueFile demo = CatalogueFile::read(demo_catalogue_path().string());
  ASSERT_EQ(demo.error, "");
  std::map<std::int64_t, int> per_game;
  for (const auto& entry : demo.entries) {
    // Starting each game at 0 keeps games without codes in the map; counting from demo_codes alone
    // would never see them. Id 0 is promotional and stays out of the share.
    if (entry.id != 0) per_game[entry.id] = 0;
  }
  for (const auto& code : demo.demo_codes) ++per_game[code.game_id];
  int without = 0;
  int with = 0;
  for (const auto& [game, codes] : per_game) {
    if (codes == 0) ++without;
    // A game with 1, 2 or more than 12 codes counts in neither group, so it still weighs against
    // the share checked below.
    if (codes >= 3 && codes <= 12) ++with;
  }
  EXPECT_GE(without, 2) << "the no-codes art should still show somewhere";
  // Three quarters in whole numbers: with 20 games, 15 must have 3 to 12 codes, since 15 * 4 = 60
  // = 20 * 3.
  EXPECT_GE(with * 4, static_cast<int>(per_game.size()) * 3) << "most games should have codes";
}

class DemoCodes : public OnEveryStore<> {
 protected:
  void SetUp() override {
    ServiceFixture::SetUp();
    load(kDemoCatalogue);
  }

  // Restarts the service on this catalogue text, as an operator would after editing the file.
  void load(const std::string& text) {
    stop();
    // The stream is a temporary, closed at the end of this statement, so the text is fully written
    // before start() reads the file. Opening it this way also discards the earlier contents.
    std::ofstream(config.catalogue_file) << text;
    start();
  }
  // Leaves the file and the store as they are, so the same demo codes are loaded over those
  // already placed.
  void restart() {
    stop();
    start();
  }

  std::vector<std::string> codes_of(const std::string& regal) {
    std::vector<std::string> codes;
    const Reply reply = list_codes("Email", "0", regal);
    for (const auto& row : reply.json["data"]) codes.push_back(row["code"]);
    return codes;
  }
  // The listed row with this code text, or null.
  nlohmann::json row_of(const std::string& regal, const std::string& code) {
    const Reply reply = list_codes("Email", "0", regal);
    for (const auto& row : reply.json["data"]) {
      if (row["code"] == code) return row;
    }
    // Becomes a JSON null. Two missing rows would then compare as equal, so comparing fields of
    // rows means something only once codes_of() has shown that the codes are listed.
    return nullptr;
  }
  std::map<std::string, std::int64_t> totals() {
    std::map<std::string, std::int64_t> totals;
    const Reply reply = get_list();
    for (const auto& row : reply.json["data"]) {
      // The promotional row is skipped; a game without codes stays in the map with 0.
      if (row["idd"] != "0") totals[row["idd"]] = row["totalcodes"];
    }
    return totals;
  }
};

TEST_P(DemoCodes, AreListedMostRecentFirstAndCountedLikePostedCodes) {
  // The reverse of the file's order: a game's last demo code counts as the most recent and is
  // shown on top.
  EXPECT_EQ(codes_of("101"),
            (std::vector<std::string>{"ALPHA7Q2M9XKD", "al.4444.5555", "AL-1111-2222-3333"}));
  EXPECT_EQ(codes_of("102"),
            (std::vector<std::string>{"B-2", "BETA-INVITE-7Q2M-9XKD-4LPA-8RTE-55"}));
  EXPECT_EQ(list_codes("Email", "0", "103").json["error"], 1);
  EXPECT_EQ(totals(), (std::map<std::string, std::int64_t>{{"101", 3}, {"102", 2}, {"103", 0}}));

  // One account per demo player name, across games.
  EXPECT_EQ(row_of("101", "AL-1111-2222-3333")["iduser"],
            row_of("102", "BETA-INVITE-7Q2M-9XKD-4LPA-8RTE-55")["iduser"]);
  EXPECT_NE(row_of("101", "AL-1111-2222-3333")["iduser"], row_of("101", "al.4444.5555")["iduser"]);

  // A real player's code goes above them, and a validated player sees them unmarked.
  const std::string pass = validated_pass("player@example.com");
  ASSERT_EQ(post_key("player@example.com", pass, "101", "MINE-1", "0").json["error"], 3);
  EXPECT_EQ(codes_of("101").front(), "MINE-1");
  EXPECT_EQ(totals()["101"], 4);
  const Reply seen = list_codes("player@example.com", pass, "101");
  // Three rows although the game now counts four codes: the player's own MINE-1 is not in the list
  // they get.
  ASSERT_EQ(seen.json["data"].size(), 3u) << seen.body;
  for (const auto& row : seen.json["data"]) EXPECT_EQ(row["eachother"], 0) << row;
}

// Whole reply bodies are compared, so a changed id, order or count fails the test as much as a
// doubled code would. The user count of 3 (demo-ava, demo-ben, demo-cleo) shows that the reloads
// made no second accounts either.
TEST_P(DemoCodes, ReloadingTheFilePlacesNothingTwice) {
  const std::string catalogue = get_list().body;
  const std::string alpha = list_codes("Email", "0", "101").body;
  for (int reload = 0; reload < 2; ++reload) restart();
  EXPECT_EQ(get_list().body, catalogue);
  EXPECT_EQ(list_codes("Email", "0", "101").body, alpha);
  EXPECT_EQ(count("SELECT COUNT(*) FROM codes"), 5);
  EXPECT_EQ(count("SELECT COUNT(*) FROM users"), 3);
}

TEST_P(DemoCodes, AChangedFileReplacesADemoPlayersCodeInPlace) {
  const auto before = row_of("101", "AL-1111-2222-3333");
  std::string text = kDemoCatalogue;
  text.replace(text.find("AL-1111-2222-3333"), 17, "AL-9999-8888-7777");
  // A replaced length of 0 makes this an insertion: NEW.ONE goes in just before ALPHA7Q2M9XKD,
  // which stays in the file.
  text.replace(text.find(R"({"code": "ALPHA7Q2M9XKD", "player": "demo-cleo"})"), 0,
               R"({"code": "NEW.ONE", "player": "demo-dev"}, )");
  load(text);
  // NEW.ONE is on top although ALPHA7Q2M9XKD follows it in the file, because codes already in the
  // store keep their places and only the new one counts as recent. demo-ava's changed code stays
  // at the bottom and keeps its row id, so it was updated and not deleted and added again.
  EXPECT_EQ(codes_of("101"), (std::vector<std::string>{"NEW.ONE", "ALPHA7Q2M9XKD", "al.4444.5555",
                                                       "AL-9999-8888-7777"}));
  EXPECT_EQ(row_of("101", "AL-9999-8888-7777")["idd"], before["idd"]);
  EXPECT_EQ(totals()["101"], 4);
}

TEST_P(DemoCodes, ACodeARealPlayerPostedFirstStaysTheirs) {
  const std::string pass = validated_pass("first@example.com");
  // Game 103 has no demo codes yet, so the player's GAMMA-1 is in the store before the file first
  // names that code for demo-ava.
  const Reply posted = post_key("first@example.com", pass, "103", "GAMMA-1", "0");
  ASSERT_EQ(posted.json["error"], 3);
  std::string text = kDemoCatalogue;
  const std::string gamma = R"("kind": "Gift"})";
  text.replace(text.find(gamma), gamma.size(), R"("kind": "Gift", "demo_codes": [
    {"code": "GAMMA-1", "player": "demo-ava"}, {"code": "GAMMA-2", "player": "demo-ben"}]})");
  config.access_log = true;
  load(text);
  // A second load of the same file meets GAMMA-1 again and has to leave it alone again.
  restart();
  EXPECT_EQ(codes_of("103"), (std::vector<std::string>{"GAMMA-2", "GAMMA-1"}));
  EXPECT_EQ(row_of("103", "GAMMA-1")["idd"], posted.json["id_codeadded"]);
  // GAMMA-1 counts once, for the player, and GAMMA-2 is still placed: skipping one demo code does
  // not hold back the next.
  EXPECT_EQ(totals()["103"], 2);
  EXPECT_NE(log.str().find("demo code GAMMA-1 of game 103 skipped"), std::string::npos)
      << log.str();
  // The player still owns it: posting it again is "already there" with its id.
  EXPECT_EQ(post_key("first@example.com", pass, "103", "GAMMA-1", "0").json["id_codeadded"],
            posted.json["id_codeadded"]);
}

TEST_P(DemoCodes, NobodyCanActAsADemoPlayer) {
  const std::string real_pass = validated_pass("real@example.com");
  for (int attempt = 0; attempt < 2; ++attempt) {
    const Reply checked = check_email("demo-ava");
    // A reply without "valid" reads as 0, so an outright refusal passes this check as well as an
    // explicit "not valid".
    EXPECT_NE(checked.json.value("valid", 0), 1) << checked.body;
    EXPECT_FALSE(checked.json.contains("codi")) << checked.body;
    clock.advance_minutes(60);
  }
  for (const auto& mail : outbox()) {
    EXPECT_EQ(read_file(mail).find("demo-ava"), std::string::npos) << mail;
  }
  // The placeholder pass of the public list, an empty one, a made-up one, and one that is valid
  // but belongs to another player. Each has to get error 2, the answer to a wrong pass.
  for (const std::string& pass :
       {std::string("0"), std::string(""), std::string("deadbeef"), real_pass}) {
    const Reply posted = post_key("demo-ava", pass, "101", "TAKEN-OVER", "1");
    EXPECT_EQ(posted.json.value("error", -1), 2) << "pass \"" << pass << "\": " << posted.body;
    EXPECT_FALSE(posted.json.contains("id_codeadded"));
  }
  EXPECT_EQ(list_codes("demo-ava", real_pass, "101").status, 403);
  EXPECT_EQ(codes_of("101").size(), 3u);
  // The demo account is marked validated, so that mark is not what keeps people out. What does is
  // that no account whose email lacks an "@" has a row in passes, which the next query checks.
  EXPECT_EQ(count("SELECT COUNT(*) FROM users WHERE email = 'demo-ava' AND validated = 1"), 1);
  EXPECT_EQ(count("SELECT COUNT(*) FROM passes p JOIN users u ON u.id = p.user_id "
                  "WHERE u.email NOT LIKE '%@%'"),
            0);
}

TEST_P(DemoCodes, AFileWithABadDemoCodeStopsTheServiceAndLeavesTheStore) {
  stop();
  std::string text = kDemoCatalogue;
  // The space makes the code one that could not be posted. It is the second code of the third
  // entry, hence "entry 2" and "demo code 1" in the message, both counted from 0.
  text.replace(text.find("B-2"), 3, "B 2");
  std::ofstream(config.catalogue_file) << text;
  try {
    // Built directly instead of through start(), so the exception from the constructor can be
    // caught and its message read.
    ServiceRuntime refused(config, clock, nullptr);
    ADD_FAILURE() << "the service started";
  } catch (const std::runtime_error& error) {
    const std::string message = error.what();
    EXPECT_NE(message.find(config.catalogue_file), std::string::npos) << message;
    EXPECT_NE(message.find("entry 2 (id 102) demo code 1"), std::string::npos) << message;
  }
  // The five codes that SetUp() loaded are still there, so the refused file neither removed nor
  // added a row.
  EXPECT_EQ(count("SELECT COUNT(*) FROM codes"), 5);
}

TEST_P(DemoCodes, TheDemoCatalogueLoadsEveryCodeItLists) {
  const CatalogueFile demo = CatalogueFile::read(demo_catalogue_path().string());
  ASSERT_EQ(demo.error, "");
  stop();
  // Without a new store the codes placed by SetUp() could add to the totals, and the sum would no
  // longer stand for this file alone.
  use_fresh_store("demo");
  config.catalogue_file = demo_catalogue_path().string();
  start();
  std::int64_t listed = 0;
  for (const auto& [game, total] : totals()) listed += total;
  // Equal only if every code was placed: one skipped at load, or replaced by another, would leave
  // the sum short.
  EXPECT_EQ(listed, static_cast<std::int64_t>(demo.demo_codes.size()));
}

CODESWAP_ON_EVERY_STORE(DemoCodes);

}  // namespace
}  // namespace codeswap
