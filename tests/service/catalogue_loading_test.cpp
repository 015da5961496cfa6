// The catalogue file: what it may hold, and reloading it into a store that already has games.

#include <fstream>

#include "service/store/catalogue_file.h"
#include "service/store/schema_version.h"
#include "tests/service/service_fixture.h"

namespace codeswap {
namespace {

TEST(CatalogueFile, RefusesEntriesTheAppCouldNotShow) {
  struct Case {
    const char* what;
    const char* text;
  };
  // Each text breaks one rule. The id 10000 and the kind "../x" are well-formed JSON of the right
  // type and are refused for their value alone.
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
    // A refusal is reported through `error`, and no entry is handed out with it, not even the
    // sound first one of the repeated id.
    EXPECT_FALSE(file.error.empty()) << c.what;
    EXPECT_TRUE(file.entries.empty()) << c.what;
  }
  // Two promotions share id 0 here, so the rule against repeated ids does not hold for them.
  const CatalogueFile good = CatalogueFile::parse(
      R"({"entries": [{"id": 0, "name": "P", "kind": "Promo", "url": "https://p.example.com/"},
                      {"id": 0, "name": "Q", "kind": "Promo", "url": "https://q.example.com/"},
                      {"id": 7, "name": "G", "kind": "Friend"}]})");
  EXPECT_EQ(good.error, "");
  ASSERT_EQ(good.entries.size(), 3u);
  // Left-out fields get defaults: an empty url, and the text "0" for noreciprocal.
  EXPECT_EQ(good.entries[2].url, "");
  EXPECT_EQ(good.entries[2].noreciprocal, "0");
}

// The app opens an entry's URL as it stands and shows its texts as they are: a script or data
// URL, or a control character, refuses the whole file, and the error names the entry.
TEST(CatalogueFile, RefusesLinksThatAreNoWebAddressesAndControlCharacters) {
  struct Case {
    const char* what;
    std::string entry;  // the second entry of the file, after a sound one
    std::string error;  // empty: the file loads
  };
  // Entries are counted from 0, so the one after the sound entry is entry 1.
  const std::string url_refused = "entry 1 (id 7) has a \"url\" that is no http or https address";
  const std::string name_refused = "entry 1 (id 7) has a control character in its \"name\"";
  const std::string url_control = "entry 1 (id 7) has a control character in its \"url\"";
  // In these raw strings the escapes reach the parser as JSON escapes, so "G\name" is a G, a line
  // break and "ame", and the control character exists only once the JSON is decoded. The last case
  // guards the other side: U+0100 is C4 80 in UTF-8, so a check for C1 controls made on bytes
  // instead of characters would refuse a sound name.
  const Case cases[] = {
      {"script URL", R"({"id": 7, "name": "G", "kind": "Gift", "url": "javascript:alert(1);"})",
       url_refused},
      {"script URL in capitals", R"({"id": 7, "name": "G", "kind": "Gift", "url": "JavaScript:x"})",
       url_refused},
      {"data URL", R"({"id": 7, "name": "G", "kind": "Gift", "url": "data:text/html,<b>x</b>"})",
       url_refused},
      {"other scheme", R"({"id": 7, "name": "G", "kind": "Gift", "url": "ftp://files.example/"})",
       url_refused},
      {"space before the scheme",
       R"({"id": 7, "name": "G", "kind": "Gift", "url": " https://a.example/"})", url_refused},
      {"scheme without host", R"({"id": 7, "name": "G", "kind": "Gift", "url": "https:///x"})",
       url_refused},
      {"promotion with a script URL",
       R"({"id": 0, "name": "P", "kind": "Promo", "url": "javascript:x"})",
       "entry 1 (id 0) has a \"url\" that is no http or https address"},
      {"NUL in the name", R"({"id": 7, "name": "G\u0000ame", "kind": "Gift"})", name_refused},
      {"line break in the name", R"({"id": 7, "name": "G\name", "kind": "Gift"})", name_refused},
      {"escape in the name", R"({"id": 7, "name": "\u001b[31mG", "kind": "Gift"})", name_refused},
      {"DEL in the name", R"({"id": 7, "name": "G\u007f", "kind": "Gift"})", name_refused},
      {"C1 control in the name", R"({"id": 7, "name": "G\u0085", "kind": "Gift"})", name_refused},
      {"NUL in the URL",
       R"({"id": 7, "name": "G", "kind": "Gift", "url": "https://a.example/\u0000"})", url_control},
      {"tab in the URL",
       R"({"id": 7, "name": "G", "kind": "Gift", "url": "https://a.example/\tx"})", url_control},
      {"web addresses in any case",
       R"({"id": 7, "name": "G", "kind": "Gift", "url": "HTTPS://A.example/"})", ""},
      {"plain http", R"({"id": 7, "name": "G", "kind": "Gift", "url": "http://a.example"})", ""},
      {"letters beyond ASCII",
       R"({"id": 7, "name": "Caf\u00e9 \u00a0\u0100 \u6e38\u620f", "kind": "Gift"})", ""},
  };
  for (const auto& c : cases) {
    // The sound entry comes first, so a parser that kept what it had read before the bad one would
    // give 1 entry where 0 is expected.
    const CatalogueFile file = CatalogueFile::parse(
        R"({"entries": [{"id": 3, "name": "Sound", "kind": "Friend"}, )" + c.entry + "]}");
    EXPECT_EQ(file.error, c.error) << c.what;
    EXPECT_EQ(file.entries.size(), c.error.empty() ? 2u : 0u) << c.what;
  }
}

TEST(CatalogueFile, DemoCatalogueUsesEveryKind) {
  // The sources sit two folders above this file.
  const auto demo_file = std::filesystem::path(__FILE__).parent_path().parent_path().parent_path() /
                         "service" / "demo" / "catalogue.json";
  // The path comes from __FILE__, so the sources must still be where they were compiled.
  const CatalogueFile demo = CatalogueFile::read(demo_file.string());
  ASSERT_EQ(demo.error, "");
  EXPECT_GE(demo.entries.size(), 35u);
  for (const char* kind : {"Friend", "Invite", "Referral", "Gift", "Promo"}) {
    EXPECT_TRUE(std::any_of(demo.entries.begin(), demo.entries.end(), [&](const CatalogueEntry& e) {
      return e.keytype == kind;
    })) << kind;
  }
  for (const auto& entry : demo.entries) {
    // Compares two truths, so it holds both ways: a promotion has id 0, and nothing else has.
    EXPECT_EQ(entry.id == 0, entry.keytype == "Promo") << entry.name;
  }
}

class CatalogueLoading : public OnEveryStore<> {};

TEST_P(CatalogueLoading, RestartingWithTheSameFileChangesNothing) {
  const std::string pass = validated_pass("keeper@example.com");
  ASSERT_EQ(post_key("keeper@example.com", pass, "103", "KEEP-1", "0").json["error"], 3);
  const std::string before = get_list().body;
  // The second round restarts on a store that has already been through one reload.
  for (int restart = 0; restart < 2; ++restart) {
    stop();
    start();
  }
  EXPECT_EQ(get_list().body, before);
  // Counted in the tables as well, since rows added twice by a reload would show here even if the
  // list did not change.
  EXPECT_EQ(count("SELECT COUNT(*) FROM games"), 3);
  EXPECT_EQ(count("SELECT COUNT(*) FROM promotions"), 2);
  EXPECT_EQ(schema_version(), kStoreSchemaVersion);
  EXPECT_EQ(list_codes("Email", "0", "103").json["data"].size(), 1u);
}

TEST_P(CatalogueLoading, ANewFileReordersRenamesAndRetiresGames) {
  const std::string pass = validated_pass("keeper@example.com");
  ASSERT_EQ(post_key("keeper@example.com", pass, "103", "KEEP-1", "0").json["error"], 3);
  stop();
  // The stream is a temporary that closes at the end of this statement, so the file is complete
  // before start() reads it. It names 102 before 101, leaves out 103 and adds 104.
  std::ofstream(config.catalogue_file) << R"({"entries": [
    {"id": 102, "name": "Beta Renamed", "kind": "Referral", "url": ""},
    {"id": 101, "name": "Alpha Game", "kind": "Friend", "url": "https://alpha.example.com/"},
    {"id": 104, "name": "Delta Game", "kind": "Gift"}
  ]})";
  start();
  const Reply list = get_list();
  // Fatal, because entries 0 and 2 are read next.
  ASSERT_EQ(list.json["data"].size(), 3u);
  // The list follows the order of the file, not of the ids: 102 now stands first.
  EXPECT_EQ(list.json["data"][0]["game"], "Beta Renamed");
  EXPECT_EQ(list.json["data"][0]["keytype"], "Referral");
  EXPECT_EQ(list.json["data"][2]["idd"], "104");
  // Game 103 is gone from the catalogue, so it cannot be listed or posted to; its code is kept.
  EXPECT_EQ(list_codes("Email", "0", "103").status, 404);
  EXPECT_EQ(post_key("keeper@example.com", pass, "103", "KEEP-2", "0").status, 404);
  // The one row is KEEP-1. It outlived the removal of its game, and the refused KEEP-2 stored
  // nothing.
  EXPECT_EQ(count("SELECT COUNT(*) FROM codes WHERE game_id = 103"), 1);
}

TEST_P(CatalogueLoading, AFileWithAScriptLinkStopsTheStartAndLoadsNothing) {
  const std::string before = get_list().body;
  stop();
  // The sound game 104 stands before the bad promotion, so a load that wrote entries as it went
  // would leave 104 in the store.
  std::ofstream(config.catalogue_file) << R"({"entries": [
    {"id": 104, "name": "Delta Game", "kind": "Gift"},
    {"id": 0, "name": "Click me", "kind": "Promo", "url": "data:text/html,<script>x</script>"}
  ]})";
  try {
    // The constructor itself has to throw; reaching the next line is the failure.
    ServiceRuntime refused(config, clock, nullptr);
    ADD_FAILURE() << "started with a data: URL in its catalogue";
  } catch (const std::runtime_error& error) {
    // Looks for a part of the message only, so other text may stand around it.
    EXPECT_NE(std::string(error.what()).find("entry 1 (id 0) has a \"url\" that is no http"),
              std::string::npos)
        << error.what();
  }
  // Read from the store while no service runs, so this is what the refused start left behind.
  EXPECT_EQ(count("SELECT COUNT(*) FROM games WHERE id = 104"), 0);
  EXPECT_EQ(count("SELECT COUNT(*) FROM promotions WHERE url LIKE 'data:%'"), 0);
  // With no catalogue file named, the service starts on the games already in the store, and the
  // list must equal the one taken before the refused file.
  config.catalogue_file.clear();
  start();
  EXPECT_EQ(get_list().body, before);
}

TEST_P(CatalogueLoading, AStoreFromANewerBuildIsNotTouched) {
  stop();
  set_schema_version(99);
  EXPECT_THROW(ServiceRuntime(config, clock, nullptr), std::runtime_error);
  // The refused start must not have written its own version over the newer one.
  EXPECT_EQ(schema_version(), 99);
  // The service would refuse the store marked 99 again, so it is given another one before it is
  // started.
  use_fresh_store("fresh");
  start();
}

CODESWAP_ON_EVERY_STORE(CatalogueLoading);

}  // namespace
}  // namespace codeswap
