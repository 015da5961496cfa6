/*
 * Checks the two places DebugLog puts a line: an optional file and a bounded list of recent lines
 * in memory. The list works whether or not a file is open. Echoing to stderr is switched off to
 * keep the test output readable.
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
  // The file is read while the log still has it open, so lines must have reached it by the time
  // write and warn return.
  EXPECT_EQ(platform::read_whole_file(path), "GetList sent\nwarning: cannot read loog.ini\n");
  EXPECT_EQ(log.recent(),
            (std::vector<std::string>{"GetList sent", "warning: cannot read loog.ini"}));

  // An empty path detaches the file and counts as success; what was already written stays.
  ASSERT_TRUE(log.set_file(""));
  log.write("only in memory");
  EXPECT_EQ(platform::read_whole_file(path), "GetList sent\nwarning: cannot read loog.ini\n");
}

TEST(DebugLog, KeepsOnlyTheNewestLinesInMemory) {
  platform::DebugLog log;
  log.set_echo_to_stderr(false);
  // Writes 0 to kRecentLines + 4, five more than fit, so 0 to 4 are dropped and "5" is the oldest
  // left.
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
  // Only the last line is checked, which leaves the failed open free to log lines of its own.
  EXPECT_EQ(log.recent().back(), "still logged");
}

}  // namespace
