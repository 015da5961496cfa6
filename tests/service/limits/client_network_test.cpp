#include "service/limits/client_network.h"

#include <gtest/gtest.h>

namespace codeswap {
namespace {

TEST(ClientNetwork, IPv4CountsPer24AndIPv6Per64) {
  struct Case {
    const char* address;
    const char* network;
  };
  const Case cases[] = {
      {"127.0.0.1", "127.0.0.0/24"},
      {"127.0.0.255", "127.0.0.0/24"},
      {"127.10.20.30", "127.10.20.0/24"},
      {"::ffff:127.1.2.3", "127.1.2.0/24"},
      {"::FFFF:7f01:0203", "127.1.2.0/24"},
      {"::1", "::/64"},
      {"0:0:0:0:0:0:0:1", "::/64"},
      {"::1%lo", "::/64"},
      {"::127.1.2.3", "::/64"},  // IPv4-compatible, not mapped: an IPv6 address
      {"127.1.2", "127.1.2"},
      {"127.0.0.1.5", "127.0.0.1.5"},
      {"localhost", "localhost"},
      {"", ""},
  };
  for (const auto& c : cases) EXPECT_EQ(client_network(c.address), c.network) << c.address;
}

// The same networks as the confirm page and the mail name them to a player.
TEST(ClientNetwork, LabelsReadAsAPlayerWouldReadThem) {
  struct Case {
    const char* address;
    const char* label;
  };
  const Case cases[] = {
      {"198.51.100.7", "198.51.100.x"},
      {"::ffff:198.51.100.7", "198.51.100.x"},
      {"2001:db8:1:2:3:4:5:6", "2001:db8:1:2::/64"},
      {"localhost", "localhost"},
  };
  for (const auto& c : cases) EXPECT_EQ(client_network_label(c.address), c.label) << c.address;
}

}  // namespace
}  // namespace codeswap
