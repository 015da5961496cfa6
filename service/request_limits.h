#pragma once
// Which buckets each request is counted in, and under which key. Mail and posts count per
// client address and per the client's network, so many addresses of one network are one
// sender; posts also count per player, under the lower-cased address.

#include <string>

#include "service/clock.h"
#include "service/rate_limiter.h"
#include "service/service_config.h"

namespace codeswap {

class RequestLimits {
 public:
  RequestLimits(const Clock& clock, const ServiceConfig& config);

  // A validation mail asked for by `client`: counted only when both its buckets have room.
  bool mail_from(const std::string& client);
  // A post from `client`: counted only when both its buckets have room.
  bool post_from(const std::string& client);
  // A post by the player with this (checked) address.
  bool post_by(const std::string& email);

 private:
  RateLimiter mail_per_client_;
  RateLimiter mail_per_network_;
  RateLimiter post_per_client_;
  RateLimiter post_per_network_;
  RateLimiter post_per_address_;
};

}  // namespace codeswap
