/*
 * Writes one stamped line at a time; the lock keeps lines from different threads from mixing.
 */
#include "service/service_log.h"

#include <ctime>

#include "service/utc_time.h"

namespace codeswap {

void ServiceLog::line(const std::string& text) {
  if (!out_) return;
  const std::string stamp = utc_time_text(std::time(nullptr));
  std::lock_guard lock(mutex_);
  *out_ << stamp << ' ' << text << '\n' << std::flush;
}

}  // namespace codeswap
