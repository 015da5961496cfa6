#include "service/limits/rate_limiter.h"

#include <algorithm>
#include <vector>

namespace codeswap {

RateLimiter::RateLimiter(const Clock& clock, int limit, std::int64_t window_seconds,
                         std::size_t max_keys)
    : clock_(clock),
      limit_(limit),
      refill_per_second_(window_seconds > 0 ? static_cast<double>(limit) / window_seconds : 0),
      max_keys_(max_keys) {}

bool RateLimiter::allow(const std::string& key) {
  if (limit_ <= 0) return true;
  const std::int64_t now = clock_.now_seconds();
  std::lock_guard lock(mutex_);
  Bucket* found = bucket(key, now, true);
  if (!found || found->tokens < 1) return false;
  found->tokens -= 1;
  return true;
}

bool RateLimiter::has_room(const std::string& key) {
  if (limit_ <= 0) return true;
  const std::int64_t now = clock_.now_seconds();
  std::lock_guard lock(mutex_);
  if (const Bucket* found = bucket(key, now, false)) return found->tokens >= 1;
  return buckets_.size() < max_keys_;
}

bool RateLimiter::allow_all(std::span<const Charge> charges) {
  // Every limiter's lock is held from the first check to the last count, so two calls never
  // both pass a check that only one of them can be counted for. Locks are taken in address
  // order, so two calls never wait on each other.
  std::vector<RateLimiter*> limiters;
  for (const auto& charge : charges) {
    if (charge.limiter.limit_ > 0) limiters.push_back(&charge.limiter);
  }
  std::sort(limiters.begin(), limiters.end());
  limiters.erase(std::unique(limiters.begin(), limiters.end()), limiters.end());
  std::vector<std::unique_lock<std::mutex>> locks;
  for (RateLimiter* limiter : limiters) locks.emplace_back(limiter->mutex_);

  std::vector<std::int64_t> now;
  for (const auto& charge : charges) now.push_back(charge.limiter.clock_.now_seconds());
  for (std::size_t i = 0; i < charges.size(); ++i) {
    RateLimiter& limiter = charges[i].limiter;
    if (limiter.limit_ <= 0) continue;
    if (const Bucket* found = limiter.bucket(charges[i].key, now[i], false)) {
      if (found->tokens < 1) return false;
    } else if (limiter.buckets_.size() >= limiter.max_keys_) {
      return false;
    }
  }
  for (std::size_t i = 0; i < charges.size(); ++i) {
    RateLimiter& limiter = charges[i].limiter;
    if (limiter.limit_ <= 0) continue;
    if (Bucket* found = limiter.bucket(charges[i].key, now[i], true)) found->tokens -= 1;
  }
  return true;
}

RateLimiter::Bucket* RateLimiter::bucket(const std::string& key, std::int64_t now, bool create) {
  if (now - last_sweep_ >= 60) sweep(now);
  auto it = buckets_.find(key);
  if (it == buckets_.end()) {
    // A full table is swept at most once a second, so a flood does not sweep on every call.
    if (buckets_.size() >= max_keys_ && now != last_sweep_) sweep(now);
    if (buckets_.size() >= max_keys_ || !create) return nullptr;
    return &buckets_.emplace(key, Bucket{limit_, now}).first->second;
  }
  Bucket& found = it->second;
  const auto elapsed = static_cast<double>(std::max<std::int64_t>(0, now - found.updated));
  found.tokens = std::min(limit_, found.tokens + elapsed * refill_per_second_);
  found.updated = now;
  return &found;
}

void RateLimiter::sweep(std::int64_t now) {
  last_sweep_ = now;
  std::erase_if(buckets_, [&](const auto& entry) {
    const double refilled =
        entry.second.tokens + static_cast<double>(now - entry.second.updated) * refill_per_second_;
    return refilled >= limit_;
  });
}

}  // namespace codeswap
