#pragma once
// Analytics events (a name with one key and value). FileAnalytics appends each as a JSON line,
// {"name":..., "key":..., "value":...}, to a file in the data folder and keeps them in memory too,
// so a headless run can list what it sent.

#include <cstdio>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

namespace platform {

inline constexpr const char* kAnalyticsFileName = "analytics.jsonl";

struct AnalyticsEvent {
  std::string name;
  std::string key;
  double value = 0;
  bool operator==(const AnalyticsEvent&) const = default;
};

class Analytics {
 public:
  virtual ~Analytics() = default;
  virtual void send_event(std::string_view name, std::string_view key, double value) = 0;
};

class FileAnalytics final : public Analytics {
 public:
  // An empty path keeps the events in memory only.
  explicit FileAnalytics(const std::filesystem::path& path);
  ~FileAnalytics() override;
  FileAnalytics(const FileAnalytics&) = delete;
  FileAnalytics& operator=(const FileAnalytics&) = delete;

  void send_event(std::string_view name, std::string_view key, double value) override;
  const std::vector<AnalyticsEvent>& events() const { return events_; }

 private:
  std::filesystem::path path_;
  std::FILE* file_ = nullptr;
  std::vector<AnalyticsEvent> events_;
};

// One event as the JSON line written to the file (without the line break).
std::string analytics_json_line(const AnalyticsEvent& event);

}  // namespace platform
