/*
 * Flushes the directory itself with fsync; a folder that cannot be opened is skipped silently.
 */
#include "platform/storage/folder_sync.h"

#include <fcntl.h>
#include <unistd.h>

namespace platform {

void sync_folder(const std::filesystem::path& folder) {
  int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY);
  if (fd < 0) return;
  ::fsync(fd);
  ::close(fd);
}

}  // namespace platform
