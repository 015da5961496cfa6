#include "service/limits/memory_limit_buckets.h"

namespace codeswap {

MemoryLimitBuckets::MemoryLimitBuckets(const Clock& clock,
                                       std::initializer_list<BucketLimit> limits,
                                       std::size_t max_keys) {
  for (const auto& limit : limits) {
    limiters_.push_back(
        std::make_unique<RateLimiter>(clock, limit.limit, limit.period_seconds, max_keys));
  }
}

bool MemoryLimitBuckets::has_room(int limit, const std::string& key, StoreConnection*) {
  return limiters_[limit]->has_room(key);
}

bool MemoryLimitBuckets::charge_all(std::initializer_list<Charge> charges, StoreConnection*) {
  for (const auto& charge : charges) {
    if (!limiters_[charge.limit]->has_room(charge.key)) return false;
  }
  bool allowed = true;
  for (const auto& charge : charges)
    allowed = limiters_[charge.limit]->allow(charge.key) && allowed;
  return allowed;
}

}  // namespace codeswap
