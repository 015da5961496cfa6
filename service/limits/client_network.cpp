#include "service/limits/client_network.h"

#include <arpa/inet.h>

#include <cstring>

namespace codeswap {

namespace {

std::string ipv4_network(const unsigned char* bytes) {
  return std::to_string(bytes[0]) + "." + std::to_string(bytes[1]) + "." +
         std::to_string(bytes[2]) + ".0/24";
}

}  // namespace

std::string client_network(std::string_view address) {
  // A link-local peer may carry its interface ("fe80::1%eth0"); the network is the same.
  const std::string text(address.substr(0, address.find('%')));
  unsigned char bytes[16] = {};
  if (inet_pton(AF_INET, text.c_str(), bytes) == 1) return ipv4_network(bytes);
  if (inet_pton(AF_INET6, text.c_str(), bytes) != 1) return std::string(address);
  static constexpr unsigned char kMappedPrefix[12] = {0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0xff, 0xff};
  if (std::memcmp(bytes, kMappedPrefix, sizeof kMappedPrefix) == 0) return ipv4_network(bytes + 12);
  std::memset(bytes + 8, 0, 8);
  char network[INET6_ADDRSTRLEN] = {};
  inet_ntop(AF_INET6, bytes, network, sizeof network);
  return std::string(network) + "/64";
}

std::string client_network_label(std::string_view address) {
  std::string network = client_network(address);
  constexpr std::string_view kIpv4Tail = ".0/24";
  if (network.size() > kIpv4Tail.size() && network.ends_with(kIpv4Tail)) {
    network.replace(network.size() - kIpv4Tail.size(), kIpv4Tail.size(), ".x");
  }
  return network;
}

}  // namespace codeswap
