#include "service/service_log.h"

#include <ctime>

namespace codeswap {

void ServiceLog::line(const std::string& text) {
  if (!out_) return;
  const std::time_t now = std::time(nullptr);
  std::tm utc{};
  gmtime_r(&now, &utc);
  char stamp[32];
  std::strftime(stamp, sizeof stamp, "%Y-%m-%dT%H:%M:%SZ", &utc);
  std::lock_guard lock(mutex_);
  *out_ << stamp << ' ' << text << '\n' << std::flush;
}

}  // namespace codeswap
