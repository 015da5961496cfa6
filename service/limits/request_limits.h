#pragma once
// Which buckets each request is counted in, and under which key. Mail and posts count per
// client address and per the client's network, so many addresses of one network are one
// sender; mail also counts per mailbox and posts per player, under the lower-cased address.

#include <string>

#include "service/clock.h"
#include "service/limits/rate_limiter.h"
#include "service/service_config.h"

namespace codeswap {

class RequestLimits {
 public:
  RequestLimits(const Clock& clock, const ServiceConfig& config);

  enum class Mail { Allowed, ClientLimited, AddressLimited };
  // A validation mail to `email` asked for by `client`: counted only when all its buckets have
  // room, else the first refusal.
  Mail mail(const std::string& client, const std::string& email);
  // A post from `client`: counted only when both its buckets have room.
  bool post_from(const std::string& client);
  // A post by the player with this (checked) address.
  bool post_by(const std::string& email);

 private:
  RateLimiter mail_per_client_;
  RateLimiter mail_per_network_;
  RateLimiter mail_per_address_;
  RateLimiter post_per_client_;
  RateLimiter post_per_network_;
  RateLimiter post_per_address_;
};

}  // namespace codeswap
