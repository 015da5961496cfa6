// The catalogue file: what it may hold, and reloading it into a store that already has games.

#include <fstream>

#include "service/store/catalogue_file.h"
#include "service/store/schema_version.h"
#include "tests/service/service_fixture.h"

namespace codeswap {
namespace {

// Follows the catalogue file from its parser to a store that is loaded with it again. The first
// two tests call CatalogueFile directly, on inline text and on the demo catalogue in the sources,
// and need no service. The CatalogueLoading tests run a service over a store: they stop it, change
// the file or the schema version where the test calls for it, start again, and compare the replies
// and tables with what was there before.
TEST(CatalogueFile, RefusesEntriesTheAppCouldNotShow) {
  struct Case {
    const char* what;
    const char* text;
  };
  const Case cases[] = {
      {"not JSON", "{"},
      {"no entries", R"({"games": []})"},
      {"entry not an object", R"({"entries": [1]})"},
      {"text id", R"({"entries": [{"id": "101", "name": "A", "kind": "Friend"}]})"},
      {"negative id", R"({"entries": [{"id": -1, "name": "A", "kind": "Friend"}]})"},
      {"id the app cannot list", R"({"entries": [{"id": 10000, "name": "A", "kind": "Friend"}]})"},
      {"no name", R"({"entries": [{"id": 1, "kind": "Friend"}]})"},
      {"empty kind", R"({"entries": [{"id": 1, "name": "A", "kind": ""}]})"},
      {"kind that is no image name", R"({"entries": [{"id": 1, "name": "A", "kind": "../x"}]})"},
      {"promotion without URL", R"({"entries": [{"id": 0, "name": "P", "kind": "Promo"}]})"},
      {"flag as number",
       R"({"entries": [{"id": 1, "name": "A", "kind": "Gift", "noreciprocal": 1}]})"},
      {"repeated id", R"({"entries": [{"id": 1, "name": "A", "kind": "Gift"},
                                      {"id": 1, "name": "B", "kind": "Gift"}]})"},
  };
  for (const auto& c : cases) {
    const CatalogueFile file = CatalogueFile::parse(c.text);
    // A refused file gives an error and no entries at all, even when part of it was fine: in
    // "repeated id" the first entry is valid, yet the result must be empty.
    EXPECT_FALSE(file.error.empty()) << c.what;
    EXPECT_TRUE(file.entries.empty()) << c.what;
  }
  const CatalogueFile good = CatalogueFile::parse(
      R"({"entries": [{"id": 0, "name": "P", "kind": "Promo", "url": "https://p.example.com/"},
                      {"id": 0, "name": "Q", "kind": "Promo", "url": "https://q.example.com/"},
                      {"id": 7, "name": "G", "kind": "Friend"}]})");
  EXPECT_EQ(good.error, "");
  // Two of the three share id 0 and are still accepted: a repeated id is refused for games, not
  // for promotions.
  ASSERT_EQ(good.entries.size(), 3u);
  EXPECT_EQ(good.entries[2].url, "");
  // A flag left out reads as the text "0", although the file itself may not give the flag as a
  // number.
  EXPECT_EQ(good.entries[2].noreciprocal, "0");
}

TEST(CatalogueFile, DemoCatalogueUsesEveryKind) {
  // The sources sit two folders above this file.
  const auto demo_file = std::filesystem::path(__FILE__).parent_path().parent_path().parent_path() /
                         "service" / "demo" / "catalogue.json";
  const CatalogueFile demo = CatalogueFile::read(demo_file.string());
  ASSERT_EQ(demo.error, "");
  EXPECT_GE(demo.entries.size(), 35u);
  for (const char* kind : {"Friend", "Invite", "Referral", "Gift", "Promo"}) {
    EXPECT_TRUE(std::any_of(demo.entries.begin(), demo.entries.end(), [&](const CatalogueEntry& e) {
      return e.keytype == kind;
    })) << kind;
  }
  for (const auto& entry : demo.entries) {
    // Holds both ways: a promotion must have id 0, and an entry with id 0 must be a promotion.
    EXPECT_EQ(entry.id == 0, entry.keytype == "Promo") << entry.name;
  }
}

class CatalogueLoading : public OnEveryStore<> {};

TEST_P(CatalogueLoading, RestartingWithTheSameFileChangesNothing) {
  const std::string pass = validated_pass("keeper@example.com");
  ASSERT_EQ(post_key("keeper@example.com", pass, "103", "KEEP-1", "0").json["error"], 3);
  // Taken after the post, so the comparison below also covers the code count of game 103.
  const std::string before = get_list().body;
  for (int restart = 0; restart < 2; ++restart) {
    stop();
    start();
  }
  EXPECT_EQ(get_list().body, before);
  EXPECT_EQ(count("SELECT COUNT(*) FROM games"), 3);
  EXPECT_EQ(count("SELECT COUNT(*) FROM promotions"), 2);
  EXPECT_EQ(schema_version(), kStoreSchemaVersion);
  EXPECT_EQ(list_codes("Email", "0", "103").json["data"].size(), 1u);
}

TEST_P(CatalogueLoading, ANewFileReordersRenamesAndRetiresGames) {
  const std::string pass = validated_pass("keeper@example.com");
  ASSERT_EQ(post_key("keeper@example.com", pass, "103", "KEEP-1", "0").json["error"], 3);
  stop();
  // The temporary stream empties the old file and closes at the end of this statement, so the
  // whole text is written before start() loads it.
  std::ofstream(config.catalogue_file) << R"({"entries": [
    {"id": 102, "name": "Beta Renamed", "kind": "Referral", "url": ""},
    {"id": 101, "name": "Alpha Game", "kind": "Friend", "url": "https://alpha.example.com/"},
    {"id": 104, "name": "Delta Game", "kind": "Gift"}
  ]})";
  start();
  const Reply list = get_list();
  ASSERT_EQ(list.json["data"].size(), 3u);
  // The list follows the order of the file (102, 101, 104), not the ids.
  EXPECT_EQ(list.json["data"][0]["game"], "Beta Renamed");
  EXPECT_EQ(list.json["data"][0]["keytype"], "Referral");
  EXPECT_EQ(list.json["data"][2]["idd"], "104");
  // Game 103 is gone from the catalogue, so it cannot be listed or posted to; its code is kept.
  EXPECT_EQ(list_codes("Email", "0", "103").status, 404);
  EXPECT_EQ(post_key("keeper@example.com", pass, "103", "KEEP-2", "0").status, 404);
  // The row outlives its game, so retiring a game from the file loses no player's code.
  EXPECT_EQ(count("SELECT COUNT(*) FROM codes WHERE game_id = 103"), 1);
}

TEST_P(CatalogueLoading, AStoreFromANewerBuildIsNotTouched) {
  stop();
  set_schema_version(99);
  // Built directly so that the exception can be caught here. The version is read again afterwards
  // to show that the refused start did not overwrite it.
  EXPECT_THROW(ServiceRuntime(config, clock, nullptr), std::runtime_error);
  EXPECT_EQ(schema_version(), 99);
  // The old store still says 99 and would be refused again, so the service can start only on
  // another one.
  use_fresh_store("fresh");
  start();
}

CODESWAP_ON_EVERY_STORE(CatalogueLoading);

}  // namespace
}  // namespace codeswap
