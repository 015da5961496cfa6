#pragma once

// The process-wide debug log: every line goes to stderr and, once a file is set, to that file
// in the data folder. The other facilities write their warnings here instead of failing loudly.
// The file is appended to across runs; once it would pass a size it becomes the one older file
// (NAME.1, replacing the one before) and a new file is begun, so it never grows without end.

#include <cstdint>
#include <cstdio>
#include <deque>
#include <filesystem>
#include <mutex>
#include <string>
#include <string_view>
#include <vector>

namespace platform {

inline constexpr const char* kDebugLogFileName = "debug.log";

class DebugLog {
 public:
  DebugLog() = default;
  ~DebugLog();
  DebugLog(const DebugLog&) = delete;
  DebugLog& operator=(const DebugLog&) = delete;

  // Appends to this file from now on (the folder is created); an empty path stops the file.
  // Returns false, and keeps logging to stderr only, when the file cannot be opened.
  bool set_file(const std::filesystem::path& path);
  // The size past which the file is turned over to NAME.1.
  void set_file_limit(std::uintmax_t bytes);
  void set_echo_to_stderr(bool on);

  void write(std::string_view line);
  // A line prefixed "warning: ", for input or files that were refused or could not be used.
  void warn(std::string_view line);

  // The newest lines, oldest first, so tests and headless dumps can see what was logged.
  std::vector<std::string> recent() const;
  void clear_recent();

  static constexpr std::size_t kRecentLines = 200;
  static constexpr std::uintmax_t kFileLimit = 1024 * 1024;

 private:
  void turn_over();  // with the mutex held

  mutable std::mutex mutex_;
  std::FILE* file_ = nullptr;
  std::filesystem::path path_;
  std::uintmax_t file_bytes_ = 0;
  std::uintmax_t file_limit_ = kFileLimit;
  bool echo_ = true;
  std::deque<std::string> recent_;
};

// The one instance every facility writes to.
DebugLog& debug_log();

}  // namespace platform
