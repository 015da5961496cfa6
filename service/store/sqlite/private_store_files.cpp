#include "service/store/sqlite/private_store_files.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <stdexcept>

namespace codeswap {

namespace {

void make_private(const std::string& path, bool create) {
  const int flags = O_RDWR | O_CLOEXEC | O_NOFOLLOW | (create ? O_CREAT : 0);
  const int fd = ::open(path.c_str(), flags, 0600);
  if (fd < 0 && !create && errno == ENOENT) return;
  // fchmod on the descriptor just opened, so the mode is set on the file that SQLite opens.
  if (fd < 0 || ::fchmod(fd, 0600) != 0) {
    const std::string reason = std::strerror(errno);
    if (fd >= 0) ::close(fd);
    throw std::runtime_error("cannot make " + path + " private: " + reason);
  }
  ::close(fd);
}

}  // namespace

void make_store_files_private(const std::string& db_path) {
  make_private(db_path, true);
  make_private(db_path + "-wal", false);
  make_private(db_path + "-shm", false);
}

}  // namespace codeswap
