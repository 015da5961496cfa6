// The two local records: the code-log record format and the lists built from both files.
#include "app/local_records.h"

#include <gtest/gtest.h>

#include "app_fixture.h"
#include "platform/storage/ini_file.h"

namespace codeswap {
namespace {

TEST(LogRecord, ReadsBackTitleCodeAndUrl) {
  struct Case {
    std::string record, title, code, url;
  } cases[] = {
      {join_record("Orbit", "AB-12", "https://x.test/?a=1&b=#c"), "Orbit", "AB-12", "https://x.test/?a=1&b=#c"},
      {"Friend Codes Log", "Friend Codes Log", "", ""},
      {"Your Friend Codes <!--!> Keys Log Empty", "Your Friend Codes ", "", ""},
      {"T<!--!>C", "T", "", ""},
      {"T<!--!>C<!--!>", "T", "C", ""},
      {"T<!--!>" + std::string(600, 'c') + "<!--!>u", "T", "", ""},  // the rest is cut at 500
      {"T<!--!>C<!--!>" + std::string(300, 'u'), "T", "C", std::string(250, 'u')},
  };
  for (const Case& c : cases) {
    const LogRecord r = parse_record(c.record);
    EXPECT_EQ(r.title, c.title) << c.record;
    EXPECT_EQ(r.code, c.code) << c.record;
    EXPECT_EQ(r.url, c.url) << c.record;
  }
}

class LocalRecordsTest : public AppTest {
 protected:
  void SetUp() override {
    AppTest::SetUp();
    start_app();
  }
  void sections(const char* file, const std::vector<int>& numbers, const char* key) {
    platform::SimpleIniFile ini;
    ini.open(data_dir / file);
    for (int n : numbers) ini.write(std::to_string(n), key, "entry " + std::to_string(n));
    ini.close();
  }
};

TEST_F(LocalRecordsTest, TheCodeLogListsTheHundredNewestEntriesWhateverTheirNumber) {
  std::vector<int> numbers;
  for (int n = 2; n <= 121; ++n) numbers.push_back(n);
  sections(code_log_file, numbers, "Code");
  std::vector<std::string> items = code_log_items();
  ASSERT_EQ(items.size(), 100u);
  EXPECT_EQ(items.front(), "entry 121");
  EXPECT_EQ(items.back(), "entry 22");

  std::filesystem::remove(data_dir / code_log_file);
  sections(code_log_file, {1, 9999, 10000, 2147483647}, "Code");
  items = code_log_items();
  // Section 1 is never read.
  EXPECT_EQ(items, (std::vector<std::string>{"entry 2147483647", "entry 10000", "entry 9999"}));

  std::filesystem::remove(data_dir / code_log_file);
  EXPECT_EQ(code_log_items(), std::vector<std::string>{"Your Friend Codes <!--!> Keys Log Empty"});
}

TEST_F(LocalRecordsTest, YourGamesKeepsThePlaceholderFirstAfterAPromotionalEntry) {
  sections(my_keys_file, {101, 12000, 57, 3}, "key");
  EXPECT_EQ(your_games_items(true),
            (std::vector<std::string>{"Your Keys <!--!> Keys Log Empty", "101", "57", "3"}));
  EXPECT_EQ(your_games_items(false), (std::vector<std::string>{"101", "57", "3"}));
  std::filesystem::remove(data_dir / my_keys_file);
  EXPECT_EQ(your_games_items(false), std::vector<std::string>{"Your Keys <!--!> Keys Log Empty"});
}

TEST_F(LocalRecordsTest, ALogEntryKeepsItsRecordByteForByte) {
  write_log_entry(2, "Moss & Mortar; #1", "AB-12.x", "https://x.test/p?q=1&r=2#s");
  EXPECT_EQ(code_log_items(),
            std::vector<std::string>{"Moss & Mortar; #1<!--!>AB-12.x<!--!>https://x.test/p?q=1&r=2#s"});
}

}  // namespace
}  // namespace codeswap
