/*
 * Sends events through FileAnalytics and reads the file back as JSON, one object per line. The
 * file outlives the object and grows across runs, while events() holds only what the current
 * object was sent. Awkward text must neither split a line nor stop the event from being written.
 */
#include "platform/device/analytics.h"

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>
#include <sstream>

#include "platform/storage/atomic_file.h"
#include "tests/platform/storage/temp_folder.h"

namespace {

using platform::AnalyticsEvent;
using platform::FileAnalytics;

// The false argument turns a line that does not parse into a discarded value instead of an
// exception. A file that cannot be read gives an empty list, so either problem surfaces as a
// failed expectation in the caller.
std::vector<nlohmann::json> lines_of(const std::filesystem::path& path) {
  std::vector<nlohmann::json> lines;
  std::istringstream in(platform::read_whole_file(path).value_or(""));
  for (std::string line; std::getline(in, line);) {
    lines.push_back(nlohmann::json::parse(line, nullptr, false));
  }
  return lines;
}

TEST(FileAnalytics, AppendsEachEventAsAJsonLineAndKeepsThemInMemory) {
  TempFolder folder;
  const auto path = folder.path() / "data" / platform::kAnalyticsFileName;
  {
    FileAnalytics analytics(path);
    analytics.send_event("3-Play-Button", "ClickPlayButton", 0);
    analytics.send_event("Click-Play-Config", "ClickPlayButton", 0);
    EXPECT_EQ(analytics.events(),
              (std::vector<AnalyticsEvent>{{"3-Play-Button", "ClickPlayButton", 0},
                                           {"Click-Play-Config", "ClickPlayButton", 0}}));
  }
  {
    FileAnalytics later(path);  // a later run adds to the file
    // The quote, newline and backslash need JSON escaping. A raw newline would split this event in
    // two and make the line count 4 instead of 3.
    later.send_event("name \"quoted\"\nnext", "key\\", 1.5);
    EXPECT_EQ(later.events().size(), 1u);
  }
  const auto lines = lines_of(path);
  ASSERT_EQ(lines.size(), 3u);
  EXPECT_EQ(lines[0], (nlohmann::json{
                          {"name", "3-Play-Button"}, {"key", "ClickPlayButton"}, {"value", 0.0}}));
  EXPECT_EQ(lines[1]["name"], "Click-Play-Config");
  EXPECT_EQ(lines[2]["name"], "name \"quoted\"\nnext");
  EXPECT_EQ(lines[2]["key"], "key\\");
  EXPECT_EQ(lines[2]["value"], 1.5);
}

TEST(FileAnalytics, BrokenTextAndAMissingFileNeverStopTheApp) {
  TempFolder folder;
  FileAnalytics analytics(folder.path() / "analytics.jsonl");
  // The bytes 0xff and 0xfe never occur in UTF-8, and nlohmann's dump throws on such text by
  // default, so they have to be handled before the line can be written.
  analytics.send_event("bad \xff\xfe bytes", "k", 0);
  const auto lines = lines_of(folder.path() / "analytics.jsonl");
  ASSERT_EQ(lines.size(), 1u);
  EXPECT_FALSE(lines[0].is_discarded());

  // An empty path means that no file is used, yet the event is still kept in memory.
  FileAnalytics memory_only("");
  memory_only.send_event("-Share-Button", "Share", 0);
  EXPECT_EQ(memory_only.events().size(), 1u);
}

}  // namespace
