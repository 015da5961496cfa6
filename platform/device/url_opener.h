#pragma once
// Opens web pages and mail links in the system's programs. Only http, https and mailto URLs are
// ever opened: the catalogue's URLs come from the service, and any other scheme (file:,
// javascript:, a custom handler) could start something on the device.

#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace platform {

// True for an absolute http:// or https:// URL with a host, or a mailto: URL, free of control
// characters. Schemes are matched without regard to case.
bool is_openable_url(std::string_view url);

// Logs that the URL was refused; returns false.
bool refuse_url(std::string_view url);

class UrlOpener {
 public:
  virtual ~UrlOpener() = default;
  // Opens the URL; false (and logged) when it is refused or the system could not open it.
  virtual bool open(std::string_view url) = 0;
};

class SdlUrlOpener final : public UrlOpener {
 public:
  bool open(std::string_view url) override;
};

// The system's opener of the build: SDL's on the desktop, a new tab in a page.
std::unique_ptr<UrlOpener> make_system_url_opener();

// For headless runs and tests: records every URL asked for and opens nothing. Answers as the real
// opener would about what it accepts.
class RecordingUrlOpener final : public UrlOpener {
 public:
  bool open(std::string_view url) override;

  std::vector<std::string> asked;  // every URL, accepted or not, in order
};

}  // namespace platform
