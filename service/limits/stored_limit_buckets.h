#pragma once
// The rate limits' buckets in the store, shared by every service instance on it. A bucket is
// counted under a lock of its own in the store, so two instances never both take its last event. As
// in memory, a refilled bucket is forgotten and each limit keeps at most `max_keys` that are still
// counting: beyond that a new key is refused.

#include <atomic>
#include <cstddef>
#include <functional>
#include <vector>

#include "service/clock.h"
#include "service/limits/limit_buckets.h"
#include "service/store/connection_pool.h"

namespace codeswap {

class StoredLimitBuckets : public LimitBuckets {
 public:
  static constexpr std::size_t kDefaultMaxKeys = 100000;

  StoredLimitBuckets(ConnectionPool& pool, const Clock& clock,
                     std::initializer_list<BucketLimit> limits,
                     std::size_t max_keys = kDefaultMaxKeys);
  bool has_room(int limit, const std::string& key, StoreConnection* within) override;
  bool charge_all(std::initializer_list<Charge> charges, StoreConnection* within) override;

 private:
  struct Bucket {
    double tokens = 0;
    bool known = false;
  };
  // Runs `work` in the caller's transaction, or in a write transaction of its own.
  bool in_transaction(StoreConnection* within, const std::function<bool(StoreConnection&)>& work);
  Bucket refilled(StoreConnection& connection, int limit, const std::string& key,
                  std::int64_t now) const;
  bool room(StoreConnection& connection, int limit, const std::string& key, std::int64_t now);
  void forget_refilled(StoreConnection& connection, std::int64_t now);

  ConnectionPool& pool_;
  const Clock& clock_;
  std::vector<BucketLimit> limits_;
  std::size_t max_keys_;
  std::atomic<std::int64_t> last_sweep_{0};
};

}  // namespace codeswap
