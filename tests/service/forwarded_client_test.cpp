// Who the client is behind a load balancer: every X-Forwarded-For field counts, in order, and
// the client is the nearest address that is not one of our proxies, so a field or an address a
// player wrote themselves never passes for theirs.

#include "tests/service/load_balancer_fixture.h"
#include "tests/service/raw_client_fixture.h"
#include "tests/service/service_fixture.h"

namespace codeswap {
namespace {

class ForwardedClient : public ServiceFixture {
 protected:
  void SetUp() override {
    ServiceFixture::SetUp();
    stop();
    config.access_log = true;
    config.trusted_proxies = {"127.0.0.1"};
    start();
  }
};

TEST_F(ForwardedClient, TheNearestUntrustedAddressOfEveryFieldIsTheClient) {
  struct Case {
    const char* what;
    const char* peer;
    std::string fields;
    const char* client;
  };
  const Case cases[] = {
      {"one field", "127.0.0.1", "X-Forwarded-For: 198.51.100.1\r\n", "198.51.100.1"},
      {"nginx's merged field after a forged one", "127.0.0.1",
       "X-Forwarded-For: 203.0.113.66, 198.51.100.2\r\n", "198.51.100.2"},
      {"HAProxy's own field after a forged one", "127.0.0.1",
       "X-Forwarded-For: 203.0.113.66\r\nX-Forwarded-For: 198.51.100.3\r\n", "198.51.100.3"},
      {"a chain of our own proxies", "127.0.0.1",
       "X-Forwarded-For: 203.0.113.66\r\nX-Forwarded-For: 198.51.100.4, 127.0.0.1\r\n"
       "X-Forwarded-For: 127.0.0.1\r\n",
       "198.51.100.4"},
      {"junk the client wrote", "127.0.0.1",
       "X-Forwarded-For: junk, \r\nX-Forwarded-For: 198.51.100.5\r\n", "198.51.100.5"},
      {"IPv6", "127.0.0.1", "X-Forwarded-For: 203.0.113.66, 2001:db8::6\r\n", "2001:db8::6"},
      {"an unreadable list", "127.0.0.1", "X-Forwarded-For: 198.51.100.7, junk\r\n", "127.0.0.1"},
      {"an empty entry", "127.0.0.1", "X-Forwarded-For: 198.51.100.8,\r\n", "127.0.0.1"},
      {"only our proxies", "127.0.0.1", "X-Forwarded-For: 127.0.0.1\r\n", "127.0.0.1"},
      {"from a peer we do not trust", "127.0.3.3",
       "X-Forwarded-For: 198.51.100.9\r\nX-Forwarded-For: 198.51.100.10\r\n", "127.0.3.3"},
  };
  for (std::size_t i = 0; i < std::size(cases); ++i) {
    const Case& c = cases[i];
    const std::string path = "/nowhere-" + std::to_string(i);
    RawClient client(port, c.peer);
    ASSERT_TRUE(client.send("GET " + path + " HTTP/1.1\r\nHost: a\r\n" + c.fields + "\r\n"));
    ASSERT_EQ(client.read_replies(1).size(), 1u) << c.what;
    EXPECT_NE(log.str().find(std::string(c.client) + " GET " + path + " 404"), std::string::npos)
        << c.what << "\n"
        << log.str();
  }
}

// Through a real HAProxy, which adds its own field after the one the client sent, and a real
// nginx, which merges them into one: an address a client writes in never buys it more mails,
// and each client keeps its own limit.
TEST_F(ForwardedClient, BehindALoadBalancerAForgedAddressBuysNoMoreMail) {
  stop();
  config.mail_limit_per_client = 2;
  start();
  struct Case {
    LoadBalancer::Kind kind;
    const char* name;
    const char* client;
    const char* other_client;
  };
  const Case balancers[] = {
      {LoadBalancer::Kind::Haproxy, "haproxy", "127.0.5.5", "127.0.5.6"},
      {LoadBalancer::Kind::Nginx, "nginx", "127.0.6.5", "127.0.6.6"},
  };
  int mail = 0;
  for (const auto& balancer : balancers) {
    const LoadBalancer proxy(balancer.kind, folder / balancer.name, port);
    ASSERT_TRUE(proxy.up()) << balancer.name << ": " << proxy.log();
    struct Step {
      const char* source;
      std::string forged;
      int status;
    };
    const Step steps[] = {
        {balancer.client, "X-Forwarded-For: 203.0.113.1\r\n", 200},
        {balancer.client, "X-Forwarded-For: 203.0.113.2, 203.0.113.3\r\n", 200},
        {balancer.client, "X-Forwarded-For: 203.0.113.4\r\nX-Forwarded-For: 203.0.113.5\r\n", 429},
        {balancer.client, std::string("X-Forwarded-For: ") + balancer.other_client + "\r\n", 429},
        {balancer.other_client, "X-Forwarded-For: 203.0.113.6\r\n", 200},
    };
    for (const auto& step : steps) {
      RawClient client(proxy.port(), step.source);
      const std::string body = check_email_body("p" + std::to_string(++mail) + "@example.com");
      ASSERT_TRUE(client.send(raw_post(body, step.forged)));
      const auto replies = client.read_replies(1);
      ASSERT_EQ(replies.size(), 1u) << balancer.name << " " << step.source << " " << step.forged;
      EXPECT_EQ(replies[0].status, step.status)
          << balancer.name << " " << step.source << " " << step.forged << ": " << replies[0].body;
    }
    const std::string text = log.str();
    EXPECT_NE(text.find(std::string(balancer.client) + " POST /work.php 429"), std::string::npos)
        << text;
  }
  EXPECT_EQ(outbox().size(), 6u);
  EXPECT_EQ(log.str().find("203.0.113."), std::string::npos) << log.str();
}

}  // namespace
}  // namespace codeswap
