#pragma once
// Allows each key (an e-mail address, a client address, a network) `limit` events per
// `window_seconds`, refilled evenly over the window. Thread-safe. Keys that have refilled
// completely are dropped, and at most `max_keys` are kept: when that many are all still
// counting, a new key is refused rather than let the table grow, since only a flood of
// distinct keys fills it and an untracked key would slip past the limit.

#include <cstddef>
#include <cstdint>
#include <initializer_list>
#include <mutex>
#include <span>
#include <string>
#include <unordered_map>

#include "service/clock.h"

namespace codeswap {

class RateLimiter {
 public:
  static constexpr std::size_t kDefaultMaxKeys = 100000;

  // A limit of 0 or less turns the limiter off.
  RateLimiter(const Clock& clock, int limit, std::int64_t window_seconds,
              std::size_t max_keys = kDefaultMaxKeys);

  // True, and counts the event, while the key is under its limit.
  bool allow(const std::string& key);

  // True when allow() would be, counting nothing.
  bool has_room(const std::string& key);

  struct Charge {
    RateLimiter& limiter;
    const std::string& key;
  };
  // Counts the event against every key, but only when each of them has room, so a refusal by
  // one limiter uses up nothing in the others. One step: no other call charges any of these
  // limiters between the checks and the counting. Each limiter at most once per call.
  static bool allow_all(std::span<const Charge> charges);
  static bool allow_all(std::initializer_list<Charge> charges) {
    return allow_all(std::span(charges.begin(), charges.size()));
  }

 private:
  struct Bucket {
    double tokens = 0;
    std::int64_t updated = 0;
  };
  // The key's bucket refilled to `now`. For a new key, a fresh bucket when `create` and there
  // is room, else nullptr. Called with the mutex held.
  Bucket* bucket(const std::string& key, std::int64_t now, bool create);
  void sweep(std::int64_t now);

  const Clock& clock_;
  double limit_;
  double refill_per_second_;
  std::size_t max_keys_;
  std::mutex mutex_;
  std::unordered_map<std::string, Bucket> buckets_;
  std::int64_t last_sweep_ = 0;
};

}  // namespace codeswap
