/*
 * Drives a debug log against files in a temporary folder and against its in-memory list of recent
 * lines. The tests write lines and then compare the whole file, the older file beside it or the
 * recent list, so a missing newline or a lost line shows. The echo to stderr is turned off first
 * in each of them.
 */
#include "platform/device/debug_log.h"

#include <gtest/gtest.h>

#include "platform/storage/atomic_file.h"
#include "tests/platform/storage/temp_folder.h"

namespace {

TEST(DebugLog, WritesLinesAndWarningsToItsFile) {
  TempFolder folder;
  platform::DebugLog log;
  log.set_echo_to_stderr(false);
  const auto path = folder.path() / "data" / platform::kDebugLogFileName;
  ASSERT_TRUE(log.set_file(path));
  log.write("GetList sent");
  log.warn("cannot read loog.ini");
  EXPECT_EQ(platform::read_whole_file(path), "GetList sent\nwarning: cannot read loog.ini\n");
  EXPECT_EQ(log.recent(),
            (std::vector<std::string>{"GetList sent", "warning: cannot read loog.ini"}));

  // An empty path ends the writing to the file, which must then stay as it was.
  ASSERT_TRUE(log.set_file(""));
  log.write("only in memory");
  EXPECT_EQ(platform::read_whole_file(path), "GetList sent\nwarning: cannot read loog.ini\n");
}

// With two lines the file holds 10 bytes; a third would make 15, past 12, so the file becomes the
// older one first. With five lines this happens twice, and the second older file replaces the
// first.
TEST(DebugLog, AFullFileBecomesTheOneOlderFileAndANewOneIsBegun) {
  TempFolder folder;
  const auto path = folder.path() / platform::kDebugLogFileName;
  const auto older = folder.path() / "debug.log.1";
  struct Case {
    const char* what;
    std::string before;  // the file as an earlier run left it
    std::vector<std::string> lines;
    std::string file;
    std::string older_file;  // "-": none
  };
  // A limit of 12 bytes: "aaaa\n" is 5.
  const Case cases[] = {
      {"under the limit", "", {"aaaa", "bbbb"}, "aaaa\nbbbb\n", "-"},
      {"a line that would pass it", "", {"aaaa", "bbbb", "cccc"}, "cccc\n", "aaaa\nbbbb\n"},
      {"twice: one older file",
       "",
       {"aaaa", "bbbb", "cccc", "dddd", "eeee"},
       "eeee\n",
       "cccc\ndddd\n"},
      {"an earlier run's full file", "old1\nold2\n", {"aaaa"}, "aaaa\n", "old1\nold2\n"},
      {"one line longer than the limit",
       "",
       {"a line of twenty chars"},
       "a line of twenty chars\n",
       "-"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // The cases share both paths, and a leftover older file would fail the "-" cases.
    std::filesystem::remove(path);
    std::filesystem::remove(older);
    if (!c.before.empty()) {
      ASSERT_TRUE(platform::write_file_atomically(path, c.before));
    }
    platform::DebugLog log;
    log.set_echo_to_stderr(false);
    log.set_file_limit(12);
    ASSERT_TRUE(log.set_file(path));
    for (const auto& line : c.lines) log.write(line);
    EXPECT_EQ(platform::read_whole_file(path), c.file);
    if (std::string(c.older_file) == "-") {
      EXPECT_FALSE(std::filesystem::exists(older));
    } else {
      EXPECT_EQ(platform::read_whole_file(older), c.older_file);
    }
  }
}

TEST(DebugLog, KeepsOnlyTheNewestLinesInMemory) {
  platform::DebugLog log;
  log.set_echo_to_stderr(false);
  // Five lines more than are kept, so "0" to "4" drop out.
  for (std::size_t i = 0; i < platform::DebugLog::kRecentLines + 5; ++i) {
    log.write(std::to_string(i));
  }
  const auto lines = log.recent();
  ASSERT_EQ(lines.size(), platform::DebugLog::kRecentLines);
  EXPECT_EQ(lines.front(), "5");
  EXPECT_EQ(lines.back(), std::to_string(platform::DebugLog::kRecentLines + 4));
}

TEST(DebugLog, AFileThatCannotBeOpenedIsAWarningNotAFailure) {
  TempFolder folder;
  platform::DebugLog log;
  log.set_echo_to_stderr(false);
  EXPECT_FALSE(log.set_file(folder.path()));  // a folder, not a file
  log.write("still logged");
  // Only the last line is compared, so a warning logged by set_file does not matter here.
  EXPECT_EQ(log.recent().back(), "still logged");
}

}  // namespace
