#include "platform/device/debug_log.h"

#include <system_error>

namespace platform {

DebugLog::~DebugLog() {
  if (file_ != nullptr) std::fclose(file_);
}

bool DebugLog::set_file(const std::filesystem::path& path) {
  std::FILE* opened = nullptr;
  std::uintmax_t bytes = 0;
  if (!path.empty()) {
    std::error_code ignored;
    if (path.has_parent_path()) std::filesystem::create_directories(path.parent_path(), ignored);
    opened = std::fopen(path.c_str(), "ab");
    if (opened != nullptr) {
      const auto size = std::filesystem::file_size(path, ignored);
      if (!ignored) bytes = size;
    }
  }
  {
    std::lock_guard lock(mutex_);
    if (file_ != nullptr) std::fclose(file_);
    file_ = opened;
    path_ = opened != nullptr ? path : std::filesystem::path();
    file_bytes_ = bytes;
  }
  if (!path.empty() && opened == nullptr) {
    warn("cannot open the debug log file " + path.string());
    return false;
  }
  return true;
}

void DebugLog::set_file_limit(std::uintmax_t bytes) {
  std::lock_guard lock(mutex_);
  file_limit_ = bytes;
}

void DebugLog::turn_over() {
  std::fclose(file_);
  std::error_code ignored;
  std::filesystem::path older = path_;
  older += ".1";
  std::filesystem::rename(path_, older, ignored);
  // Where the old file could not be moved, it is begun again rather than left to grow.
  file_ = std::fopen(path_.c_str(), ignored ? "wb" : "ab");
  file_bytes_ = 0;
}

void DebugLog::set_echo_to_stderr(bool on) {
  std::lock_guard lock(mutex_);
  echo_ = on;
}

void DebugLog::write(std::string_view line) {
  std::string text(line);
  std::lock_guard lock(mutex_);
  // Whole lines, flushed at once, so a crash keeps everything logged before it.
  if (echo_) {
    std::fprintf(stderr, "%s\n", text.c_str());
    std::fflush(stderr);
  }
  if (file_ != nullptr && file_bytes_ > 0 && file_bytes_ + text.size() + 1 > file_limit_) {
    turn_over();
  }
  if (file_ != nullptr) {
    std::fprintf(file_, "%s\n", text.c_str());
    std::fflush(file_);
    file_bytes_ += text.size() + 1;
  }
  recent_.push_back(std::move(text));
  if (recent_.size() > kRecentLines) recent_.pop_front();
}

void DebugLog::warn(std::string_view line) {
  std::string text = "warning: ";
  text += line;
  write(text);
}

std::vector<std::string> DebugLog::recent() const {
  std::lock_guard lock(mutex_);
  return {recent_.begin(), recent_.end()};
}

void DebugLog::clear_recent() {
  std::lock_guard lock(mutex_);
  recent_.clear();
}

DebugLog& debug_log() {
  static DebugLog instance;
  return instance;
}

}  // namespace platform
