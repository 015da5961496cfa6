#pragma once
// Whole-file reads and crash-safe whole-file writes for the app's records and settings.
// A write goes to a temporary file in the same folder, is flushed to the disk and then renamed
// over the target, so the file on disk is always either the old one or the new one.

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace platform {

// Writes `data` as the whole of `path`, creating the folder if missing. On failure the old file
// is left as it was, no temporary file remains, and a warning goes to the debug log.
bool write_file_atomically(const std::filesystem::path& path, std::string_view data);

// The whole file, or nullopt when it does not exist or cannot be read (the latter is logged).
std::optional<std::string> read_whole_file(const std::filesystem::path& path);

// Removes the temporary files that writes into `folder` left behind when the process was killed
// in the middle ("." + name + ".tmp-" + six characters); returns how many went.
int remove_stale_temporaries(const std::filesystem::path& folder);

}  // namespace platform
