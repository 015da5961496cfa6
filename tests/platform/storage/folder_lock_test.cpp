// A folder is held by one holder at a time, and free again once that holder ends.
#include "platform/storage/folder_lock.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <memory>
#include <string>

namespace platform {
namespace {

TEST(FolderLock, OneHolderAtATime) {
  const std::filesystem::path dir = std::filesystem::temp_directory_path() /
                                    ("codeswap-folder-lock-" + std::to_string(getpid())) / "data";
  using Outcome = FolderLock::Outcome;
  auto first = std::make_unique<FolderLock>();
  EXPECT_EQ(first->take(dir.string()), Outcome::held);  // the folder is made when missing
  EXPECT_TRUE(std::filesystem::exists(dir / FolderLock::file_name));
  {
    FolderLock second;
    EXPECT_EQ(second.take(dir.string()), Outcome::taken);
  }
  first.reset();
  FolderLock third;
  EXPECT_EQ(third.take(dir.string()), Outcome::held);
  FolderLock nowhere;
  EXPECT_EQ(nowhere.take("/proc/codeswap-no-such-folder"), Outcome::unlockable);
  std::filesystem::remove_all(dir.parent_path());
}

}  // namespace
}  // namespace platform
