#pragma once
// The rate limits' buckets in this process's memory.

#include <memory>
#include <vector>

#include "service/clock.h"
#include "service/limits/limit_buckets.h"
#include "service/limits/rate_limiter.h"

namespace codeswap {

class MemoryLimitBuckets : public LimitBuckets {
 public:
  MemoryLimitBuckets(const Clock& clock, std::initializer_list<BucketLimit> limits,
                     std::size_t max_keys = RateLimiter::kDefaultMaxKeys);
  bool has_room(int limit, const std::string& key, StoreConnection* within) override;
  bool charge_all(std::initializer_list<Charge> charges, StoreConnection* within) override;

 private:
  std::vector<std::unique_ptr<RateLimiter>> limiters_;
};

}  // namespace codeswap
