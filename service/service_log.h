#pragma once
// Line-at-a-time log shared by the request threads: the access log and service events.

#include <mutex>
#include <ostream>
#include <string>

namespace codeswap {

class ServiceLog {
 public:
  // Without a stream the log drops everything (tests, benchmarks).
  explicit ServiceLog(std::ostream* out = nullptr) : out_(out) {}

  void line(const std::string& text);
  bool enabled() const { return out_ != nullptr; }

 private:
  std::mutex mutex_;
  std::ostream* out_;
};

}  // namespace codeswap
