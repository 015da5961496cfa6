#pragma once
// Which buckets each request is counted in, and under which key. Mail and posts count per
// client address and per the client's network, so many addresses of one network are one
// sender; mail also counts per mailbox and posts per player, under the lower-cased address.

#include <memory>
#include <string>

#include "service/clock.h"
#include "service/limits/limit_buckets.h"
#include "service/service_config.h"
#include "service/store/connection_pool.h"

namespace codeswap {

class RequestLimits {
 public:
  // Counts in memory, or in `shared` when several service instances use that store.
  RequestLimits(const Clock& clock, const ServiceConfig& config, ConnectionPool* shared = nullptr);

  enum class Mail { Allowed, ClientLimited, AddressLimited };
  // A validation mail to `email` asked for by `client`: counted only when all its buckets have
  // room, else the first refusal. `within` is the caller's open write transaction.
  Mail mail(const std::string& client, const std::string& email, StoreConnection* within);
  // Whether `client` may post at all, counting nothing: asked before the pass is checked.
  bool post_has_room(const std::string& client);
  // A post with a checked pass by the player with this address, from `client`: counted in the
  // client's, its network's and the address's buckets, only when all three have room. Only a
  // checked post is counted, so a flood of wrong passes fills no bucket and no table of keys.
  bool post(const std::string& client, const std::string& email);

 private:
  std::unique_ptr<LimitBuckets> buckets_;
};

}  // namespace codeswap
