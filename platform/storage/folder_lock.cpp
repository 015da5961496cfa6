/*
 * Holds a folder through an flock on a file inside it. The open descriptor is the hold itself, so
 * take() stores it only once the lock is won, and the destructor gives the folder up by closing
 * it.
 */
#include "platform/storage/folder_lock.h"

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <cerrno>
#include <filesystem>

namespace platform {

FolderLock::~FolderLock() {
  if (fd_ >= 0) close(fd_);
}

FolderLock::Outcome FolderLock::take(const std::string& folder) {
  if (fd_ >= 0) return Outcome::held;
  std::error_code ignored;
  std::filesystem::create_directories(folder, ignored);
  const std::string path = (std::filesystem::path(folder) / file_name).string();
  int fd = open(path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0600);
  // A lock file left by an earlier start still locks in a folder now read-only.
  if (fd < 0) fd = open(path.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) return Outcome::unlockable;
  int rc = 0;
  do rc = flock(fd, LOCK_EX | LOCK_NB);
  while (rc != 0 && errno == EINTR);
  if (rc != 0) {
    // Read errno before close(), which may overwrite it.
    const bool taken = errno == EWOULDBLOCK;
    close(fd);
    return taken ? Outcome::taken : Outcome::unlockable;
  }
  fd_ = fd;
  return Outcome::held;
}

}  // namespace platform
