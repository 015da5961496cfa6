#pragma once
// Where the rate limits count: a bucket per limit and key that refills evenly over the limit's
// period. In memory for a store that one process owns; in the store when several service
// instances share it, so that a client spread over them by a load balancer is counted once.

#include <cstdint>
#include <initializer_list>
#include <string>

#include "service/store/store_connection.h"

namespace codeswap {

struct BucketLimit {
  const char* name;
  int limit;  // events per period; 0 or less: no limit
  std::int64_t period_seconds;
};

class LimitBuckets {
 public:
  struct Charge {
    int limit;  // the index of the limit
    const std::string& key;
  };

  virtual ~LimitBuckets() = default;
  // True when an event would be allowed, counting nothing. `within` is the caller's open
  // write transaction, if any.
  virtual bool has_room(int limit, const std::string& key, StoreConnection* within) = 0;
  // Counts the event against every key, but only when each of them has room, so a refusal by
  // one limit uses up nothing in the others.
  virtual bool charge_all(std::initializer_list<Charge> charges, StoreConnection* within) = 0;
};

}  // namespace codeswap
