#pragma once
// The network a client address belongs to, for the limits that count a whole network: the /24
// of an IPv4 address (an IPv4-mapped IPv6 address counts as its IPv4 address) and the /64 of an
// IPv6 address, since one party easily holds every address of such a network.

#include <string>
#include <string_view>

namespace codeswap {

// "203.0.113.0/24", "2001:db8:1:2::/64"; text that is no IP address comes back as it is.
std::string client_network(std::string_view address);

// The same network as a player reads it: "203.0.113.x", "2001:db8:1:2::/64".
std::string client_network_label(std::string_view address);

}  // namespace codeswap
