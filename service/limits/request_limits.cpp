#include "service/limits/request_limits.h"

#include "service/limits/client_network.h"
#include "service/text/field_rules.h"

namespace codeswap {

namespace {
constexpr std::int64_t kHour = 3600;
constexpr std::int64_t kDay = 24 * kHour;
}  // namespace

RequestLimits::RequestLimits(const Clock& clock, const ServiceConfig& config)
    : mail_per_client_(clock, config.mail_limit_per_client, kHour),
      mail_per_network_(clock, config.mail_limit_per_network, kHour),
      mail_per_address_(clock, config.mail_limit_per_address, kDay),
      post_per_client_(clock, config.post_limit_per_client, kHour),
      post_per_network_(clock, config.post_limit_per_network, kHour),
      post_per_address_(clock, config.post_limit_per_address, kHour) {}

RequestLimits::Mail RequestLimits::mail(const std::string& client, const std::string& email) {
  const std::string network = client_network(client);
  const std::string address = address_key(email);
  if (!mail_per_client_.has_room(client) || !mail_per_network_.has_room(network)) {
    return Mail::ClientLimited;
  }
  if (!mail_per_address_.has_room(address)) return Mail::AddressLimited;
  return RateLimiter::allow_all({{mail_per_client_, client},
                                 {mail_per_network_, network},
                                 {mail_per_address_, address}})
             ? Mail::Allowed
             : Mail::ClientLimited;
}

bool RequestLimits::post_from(const std::string& client) {
  const std::string network = client_network(client);
  return RateLimiter::allow_all({{post_per_client_, client}, {post_per_network_, network}});
}

bool RequestLimits::post_by(const std::string& email) {
  return post_per_address_.allow(address_key(email));
}

}  // namespace codeswap
