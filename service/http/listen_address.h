#pragma once
// The host and port of a "--listen" value such as "127.0.0.1:8080" or "[::1]:8080".

#include <optional>
#include <string>
#include <string_view>

namespace codeswap {

struct ListenAddress {
  std::string host;
  int port = 0;
};

// True for an IPv4 or IPv6 address in its usual text form.
bool is_ip_address(std::string_view text);

// Nothing when the text is not host:port with a port from 0 to 65535.
std::optional<ListenAddress> parse_listen_address(std::string_view text);

}  // namespace codeswap
