#include "platform/storage/atomic_file.h"

#include <gtest/gtest.h>

#include <fstream>

#include "tests/platform/storage/temp_folder.h"

namespace {

using platform::read_whole_file;
using platform::write_file_atomically;

TEST(AtomicFile, WritesWholeFileAndLeavesNoTemporaryFile) {
  TempFolder folder;
  const std::string data("first line\nsecond\0with a zero byte\n", 35);
  ASSERT_TRUE(write_file_atomically(folder / "tot.bin", data));
  EXPECT_EQ(read_whole_file(folder / "tot.bin"), data);
  EXPECT_EQ(TempFolder::names_in(folder.path()), std::vector<std::string>{"tot.bin"});
}

TEST(AtomicFile, ReplacesAnExistingFileCompletely) {
  TempFolder folder;
  ASSERT_TRUE(write_file_atomically(folder / "loog.ini", std::string(5000, 'x')));
  ASSERT_TRUE(write_file_atomically(folder / "loog.ini", "short"));
  EXPECT_EQ(read_whole_file(folder / "loog.ini"), "short");
  EXPECT_EQ(TempFolder::names_in(folder.path()), std::vector<std::string>{"loog.ini"});
}

TEST(AtomicFile, CreatesMissingFolders) {
  TempFolder folder;
  const auto path = folder.path() / "data" / "codeswap" / "mykeys.ini";
  ASSERT_TRUE(write_file_atomically(path, "[1]\n"));
  EXPECT_EQ(read_whole_file(path), "[1]\n");
}

TEST(AtomicFile, FailedWriteKeepsTheTargetAndRemovesTheTemporaryFile) {
  TempFolder folder;
  // A folder where the file should go: the final rename must fail.
  std::filesystem::create_directory(folder / "mykeys.ini");
  std::ofstream(folder / "mykeys.ini" / "inside") << "kept";
  EXPECT_FALSE(write_file_atomically(folder / "mykeys.ini", "new"));
  EXPECT_TRUE(std::filesystem::is_directory(folder / "mykeys.ini"));
  EXPECT_EQ(read_whole_file(folder / "mykeys.ini" / "inside"), "kept");
  EXPECT_EQ(TempFolder::names_in(folder.path()), std::vector<std::string>{"mykeys.ini"});
}

TEST(AtomicFile, ReadingAMissingOrUnreadableFileGivesNothing) {
  TempFolder folder;
  EXPECT_EQ(read_whole_file(folder / "absent"), std::nullopt);
  EXPECT_EQ(read_whole_file(folder.path()), std::nullopt);
  ASSERT_TRUE(write_file_atomically(folder / "empty", ""));
  EXPECT_EQ(read_whole_file(folder / "empty"), "");
}

TEST(AtomicFile, TheTemporaryFilesOfUnfinishedWritesAreRemoved) {
  TempFolder folder;
  for (const char* name : {".loog.ini.tmp-Ab12Cd", ".tot.bin.tmp-x1y2z3", ".loog.ini.tmp-short",
                           "loog.ini", "notes.tmp-abcdef", ".hidden"}) {
    ASSERT_TRUE(platform::write_file_atomically(folder / name, "x"));
  }
  EXPECT_EQ(platform::remove_stale_temporaries(folder.path()), 2);
  EXPECT_EQ(
      TempFolder::names_in(folder.path()),
      (std::vector<std::string>{".hidden", ".loog.ini.tmp-short", "loog.ini", "notes.tmp-abcdef"}));
  EXPECT_EQ(platform::remove_stale_temporaries(folder / "missing"), 0);
}

}  // namespace
