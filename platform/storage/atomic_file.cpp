#include "platform/storage/atomic_file.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <system_error>

#include "platform/device/debug_log.h"
#include "platform/storage/folder_sync.h"

namespace platform {
namespace {

constexpr char kTemporaryMark[] = ".tmp-";
constexpr size_t kTemporaryMarkSize = sizeof kTemporaryMark - 1;

bool write_all(int fd, std::string_view data) {
  while (!data.empty()) {
    ssize_t written = ::write(fd, data.data(), data.size());
    if (written < 0) {
      if (errno == EINTR) continue;
      return false;
    }
    data.remove_prefix(static_cast<std::size_t>(written));
  }
  return true;
}

}  // namespace

bool write_file_atomically(const std::filesystem::path& path, std::string_view data) {
  const std::filesystem::path folder =
      path.has_parent_path() ? path.parent_path() : std::filesystem::path(".");
  std::error_code error;
  std::filesystem::create_directories(folder, error);
  if (error) {
    debug_log().warn("cannot create the folder " + folder.string() + ": " + error.message());
    return false;
  }

  std::string temporary =
      (folder / ("." + path.filename().string() + kTemporaryMark + "XXXXXX")).string();
  int fd = ::mkstemp(temporary.data());
  if (fd < 0) {
    debug_log().warn("cannot create a temporary file for " + path.string() + ": " +
                     std::strerror(errno));
    return false;
  }
  bool ok = write_all(fd, data) && ::fsync(fd) == 0;
  int saved_errno = errno;
  if (::close(fd) != 0) ok = false;
  if (ok && ::rename(temporary.c_str(), path.c_str()) != 0) {
    saved_errno = errno;
    ok = false;
  }
  if (!ok) {
    ::unlink(temporary.c_str());
    debug_log().warn("cannot write " + path.string() + ": " + std::strerror(saved_errno));
    return false;
  }
  sync_folder(folder);
  return true;
}

std::optional<std::string> read_whole_file(const std::filesystem::path& path) {
  int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) {
    if (errno != ENOENT) {
      debug_log().warn("cannot read " + path.string() + ": " + std::strerror(errno));
    }
    return std::nullopt;
  }
  std::string data;
  char buffer[16384];
  for (;;) {
    ssize_t count = ::read(fd, buffer, sizeof buffer);
    if (count == 0) break;
    if (count < 0) {
      if (errno == EINTR) continue;
      debug_log().warn("cannot read " + path.string() + ": " + std::strerror(errno));
      ::close(fd);
      return std::nullopt;
    }
    data.append(buffer, static_cast<std::size_t>(count));
  }
  ::close(fd);
  return data;
}

int remove_stale_temporaries(const std::filesystem::path& folder) {
  std::error_code error;
  int removed = 0;
  for (const auto& entry : std::filesystem::directory_iterator(folder, error)) {
    const std::string name = entry.path().filename().string();
    const size_t mark = name.rfind(kTemporaryMark);
    const bool temporary = name.size() > 1 && name[0] == '.' && mark != std::string::npos &&
                           mark > 1 && name.size() == mark + kTemporaryMarkSize + 6;
    if (!temporary || !entry.is_regular_file(error)) continue;
    if (std::filesystem::remove(entry.path(), error)) {
      debug_log().warn("removed " + entry.path().string() + ", left by a write that never ended");
      ++removed;
    }
  }
  return removed;
}

}  // namespace platform
