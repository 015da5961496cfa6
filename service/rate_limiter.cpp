/*
 * Keeps a bucket of tokens per key: an allowed event takes one token, and passing time puts them
 * back up to the limit.
 */
#include "service/rate_limiter.h"

#include <algorithm>

namespace codeswap {

// A limit of 30 over 3600 seconds refills one token every 120 seconds; a window of 0 or less
// refills nothing.
RateLimiter::RateLimiter(const Clock& clock, int limit, std::int64_t window_seconds)
    : clock_(clock),
      limit_(limit),
      refill_per_second_(window_seconds > 0 ? static_cast<double>(limit) / window_seconds : 0) {}

bool RateLimiter::allow(const std::string& key) {
  if (limit_ <= 0) return true;
  const std::int64_t now = clock_.now_seconds();
  std::lock_guard lock(mutex_);
  if (now - last_sweep_ >= 60) sweep(now);
  auto [it, fresh] = buckets_.try_emplace(key, Bucket{limit_, now});
  Bucket& bucket = it->second;
  if (!fresh) {
    // A clock that was set back counts as no time passed, so it takes no tokens away.
    const auto elapsed = static_cast<double>(std::max<std::int64_t>(0, now - bucket.updated));
    bucket.tokens = std::min(limit_, bucket.tokens + elapsed * refill_per_second_);
    bucket.updated = now;
  }
  if (bucket.tokens < 1) return false;
  bucket.tokens -= 1;
  return true;
}

// Needs mutex_ held. A bucket that would be full by now can go without loss, since allow() starts
// a new key full.
void RateLimiter::sweep(std::int64_t now) {
  last_sweep_ = now;
  std::erase_if(buckets_, [&](const auto& entry) {
    const double refilled =
        entry.second.tokens + static_cast<double>(now - entry.second.updated) * refill_per_second_;
    return refilled >= limit_;
  });
}

}  // namespace codeswap
