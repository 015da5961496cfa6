// Mail and posts count per client network too, so a thousand addresses of one network are one
// sender; another network has buckets of its own.

#include "tests/service/service_fixture.h"

namespace codeswap {
namespace {

class NetworkLimits : public OnEveryStore<> {
 protected:
  void SetUp() override {
    ServiceFixture::SetUp();
    stop();
    config.mail_limit_per_network = 3;
    config.post_limit_per_network = 3;
    start();
  }
};

TEST_P(NetworkLimits, AddressesOfOneNetworkShareItsBuckets) {
  const std::string player = "player@example.com";
  const std::string pass = validated_pass(player);  // two mails' worth of asks from 127.0.0.1
  ASSERT_FALSE(pass.empty());
  struct Case {
    const char* source;
    std::string body;
    int status;
  };
  const auto mail = [](int i) {
    return check_email_body("m" + std::to_string(i) + "@example.com");
  };
  const auto post = [&](const char* code) { return post_key_body(player, pass, "101", code, "0"); };
  const Case cases[] = {
      {"127.0.0.2", mail(1), 200},  // the link above was the first mail of 127.0.0.0/24
      {"127.0.0.3", mail(2), 200},     {"127.0.0.4", mail(3), 429},
      {"127.0.1.4", mail(4), 200},  // another /24
      {"127.0.0.5", post("P-1"), 200}, {"127.0.0.6", post("P-2"), 200},
      {"127.0.0.7", post("P-3"), 200}, {"127.0.0.8", post("P-4"), 429},
      {"127.0.1.8", post("P-5"), 200},
  };
  for (const auto& c : cases) {
    const Reply reply = post_from(c.source, c.body);
    EXPECT_EQ(reply.status, c.status) << c.source << " " << reply.body;
    if (c.status == 429) {
      EXPECT_TRUE(reply.json.contains("default")) << c.source;
    }
  }
  EXPECT_EQ(count("SELECT COUNT(*) FROM users WHERE email = 'm3@example.com'"), 0);
  clock.advance_minutes(20);  // a third of the hour gives one back
  EXPECT_EQ(post_from("127.0.0.9", mail(3)).status, 200);
  EXPECT_EQ(post_from("127.0.0.9", post("P-6")).status, 200);
}

CODESWAP_ON_EVERY_STORE(NetworkLimits);

}  // namespace
}  // namespace codeswap
