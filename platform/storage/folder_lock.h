#pragma once
// An exclusive hold on a folder, so that two copies of a program never write the same files:
// a lock file in the folder, locked with flock and held open for as long as the hold lives.
// The system lets go of it when the process ends, however it ends.

#include <string>

namespace platform {

class FolderLock {
 public:
  enum class Outcome {
    held,       // this process holds the folder
    taken,      // another process holds it
    unlockable  // the lock file cannot be opened (a read-only folder): nothing is held
  };

  FolderLock() = default;
  ~FolderLock();
  FolderLock(const FolderLock&) = delete;
  FolderLock& operator=(const FolderLock&) = delete;

  // Takes the folder (made when missing). Never waits, and changes no file's content.
  Outcome take(const std::string& folder);

  static constexpr const char* file_name = "codeswap.lock";

 private:
  int fd_ = -1;
};

}  // namespace platform
