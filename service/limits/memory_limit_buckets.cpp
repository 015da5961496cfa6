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
  std::vector<RateLimiter::Charge> counted;
  counted.reserve(charges.size());
  for (const auto& charge : charges) counted.push_back({*limiters_[charge.limit], charge.key});
  return RateLimiter::allow_all(counted);
}

}  // namespace codeswap
