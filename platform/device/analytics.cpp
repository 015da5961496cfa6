#include "platform/device/analytics.h"

#include <nlohmann/json.hpp>
#include <system_error>

#include "platform/device/debug_log.h"

namespace platform {

std::string analytics_json_line(const AnalyticsEvent& event) {
  const nlohmann::json line = {{"name", event.name}, {"key", event.key}, {"value", event.value}};
  // Names come from the app, but a broken byte must not throw out of the frame loop.
  return line.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
}

FileAnalytics::FileAnalytics(const std::filesystem::path& path) : path_(path) {
  if (path.empty()) return;
  std::error_code ignored;
  if (path.has_parent_path()) std::filesystem::create_directories(path.parent_path(), ignored);
  // Appended line by line: the file only grows, and a crash costs at most the line in progress.
  file_ = std::fopen(path.c_str(), "ab");
  if (file_ == nullptr) {
    debug_log().warn("cannot open the analytics file " + path.string() +
                     "; events are kept in memory only");
  }
}

FileAnalytics::~FileAnalytics() {
  if (file_ != nullptr) std::fclose(file_);
}

void FileAnalytics::send_event(std::string_view name, std::string_view key, double value) {
  AnalyticsEvent event{std::string(name), std::string(key), value};
  if (file_ != nullptr) {
    const std::string line = analytics_json_line(event) + "\n";
    if (std::fwrite(line.data(), 1, line.size(), file_) != line.size() || std::fflush(file_) != 0) {
      debug_log().warn("cannot append to the analytics file " + path_.string());
    }
  }
  events_.push_back(std::move(event));
}

}  // namespace platform
