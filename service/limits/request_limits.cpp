#include "service/limits/request_limits.h"

#include "service/limits/client_network.h"
#include "service/limits/memory_limit_buckets.h"
#include "service/limits/stored_limit_buckets.h"
#include "service/text/field_rules.h"

namespace codeswap {

namespace {

constexpr std::int64_t kHour = 3600;
constexpr std::int64_t kDay = 24 * kHour;

// The limits' places among the buckets.
enum Limit {
  kMailPerClient,
  kMailPerNetwork,
  kMailPerAddress,
  kPostPerClient,
  kPostPerNetwork,
  kPostPerAddress
};

}  // namespace

RequestLimits::RequestLimits(const Clock& clock, const ServiceConfig& config,
                             ConnectionPool* shared) {
  const std::initializer_list<BucketLimit> limits = {
      {"mail-client", config.mail_limit_per_client, kHour},
      {"mail-network", config.mail_limit_per_network, kHour},
      {"mail-address", config.mail_limit_per_address, kDay},
      {"post-client", config.post_limit_per_client, kHour},
      {"post-network", config.post_limit_per_network, kHour},
      {"post-address", config.post_limit_per_address, kHour},
  };
  if (shared) {
    buckets_ = std::make_unique<StoredLimitBuckets>(*shared, clock, limits);
  } else {
    buckets_ = std::make_unique<MemoryLimitBuckets>(clock, limits);
  }
}

RequestLimits::Mail RequestLimits::mail(const std::string& client, const std::string& email,
                                        StoreConnection* within) {
  const std::string network = client_network(client);
  const std::string address = address_key(email);
  if (!buckets_->has_room(kMailPerClient, client, within) ||
      !buckets_->has_room(kMailPerNetwork, network, within)) {
    return Mail::ClientLimited;
  }
  if (!buckets_->has_room(kMailPerAddress, address, within)) return Mail::AddressLimited;
  return buckets_->charge_all(
             {{kMailPerClient, client}, {kMailPerNetwork, network}, {kMailPerAddress, address}},
             within)
             ? Mail::Allowed
             : Mail::ClientLimited;
}

bool RequestLimits::post_has_room(const std::string& client) {
  return buckets_->has_room(kPostPerClient, client, nullptr) &&
         buckets_->has_room(kPostPerNetwork, client_network(client), nullptr);
}

bool RequestLimits::post(const std::string& client, const std::string& email) {
  const std::string network = client_network(client);
  const std::string address = address_key(email);
  return buckets_->charge_all(
      {{kPostPerClient, client}, {kPostPerNetwork, network}, {kPostPerAddress, address}}, nullptr);
}

}  // namespace codeswap
