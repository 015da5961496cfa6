#pragma once
// Allows each key (an e-mail address, a client address) `limit` events per `window_seconds`,
// refilled evenly over the window. Thread-safe; keys that have refilled completely are dropped,
// so memory stays bounded by the recent traffic.

#include <cstdint>
#include <mutex>
#include <string>
#include <unordered_map>

#include "service/clock.h"

namespace codeswap {

class RateLimiter {
 public:
  // A limit of 0 or less turns the limiter off.
  RateLimiter(const Clock& clock, int limit, std::int64_t window_seconds);

  // True, and counts the event, while the key is under its limit.
  bool allow(const std::string& key);

 private:
  struct Bucket {
    double tokens = 0;
    std::int64_t updated = 0;
  };
  void sweep(std::int64_t now);

  const Clock& clock_;
  double limit_;
  double refill_per_second_;
  std::mutex mutex_;
  std::unordered_map<std::string, Bucket> buckets_;
  std::int64_t last_sweep_ = 0;
};

}  // namespace codeswap
