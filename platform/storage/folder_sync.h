#pragma once
// Makes a folder's entries (a file just renamed into it) reach lasting storage: the disk on the
// desktop, IndexedDB in a page, whose files otherwise live only in memory.

#include <filesystem>

namespace platform {

void sync_folder(const std::filesystem::path& folder);

}  // namespace platform
