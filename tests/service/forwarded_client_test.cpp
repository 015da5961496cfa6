// Who the client is behind a load balancer: every X-Forwarded-For field counts, in order, and
// the client is the nearest address that is not one of our proxies, so a field or an address a
// player wrote themselves never passes for theirs.

#include "tests/service/haproxy_fixture.h"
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

// Through a real HAProxy, which adds its own field after the one the client sent: an address a
// client writes in never buys it more mails, and each client keeps its own limit.
TEST_F(ForwardedClient, BehindHaproxyAForgedAddressBuysNoMoreMail) {
  stop();
  config.mail_limit_per_client = 2;
  start();
  const Haproxy proxy(folder / "haproxy", port);
  ASSERT_TRUE(proxy.up()) << read_file(folder / "haproxy" / "haproxy.log");
  struct Case {
    const char* source;
    const char* forged;
    int status;
  };
  const Case cases[] = {
      {"127.0.5.5", "203.0.113.1", 200}, {"127.0.5.5", "203.0.113.2", 200},
      {"127.0.5.5", "203.0.113.3", 429}, {"127.0.5.5", "127.0.5.6", 429},
      {"127.0.5.6", "203.0.113.4", 200},
  };
  int mail = 0;
  for (const auto& c : cases) {
    RawClient client(proxy.port(), c.source);
    const std::string body = check_email_body("p" + std::to_string(++mail) + "@example.com");
    ASSERT_TRUE(client.send(raw_post(body, std::string("X-Forwarded-For: ") + c.forged + "\r\n")));
    const auto replies = client.read_replies(1);
    ASSERT_EQ(replies.size(), 1u) << c.source << " " << c.forged;
    EXPECT_EQ(replies[0].status, c.status)
        << c.source << " " << c.forged << ": " << replies[0].body;
  }
  EXPECT_EQ(outbox().size(), 3u);
  const std::string text = log.str();
  EXPECT_NE(text.find("127.0.5.5 POST /work.php 429"), std::string::npos) << text;
  EXPECT_EQ(text.find("203.0.113."), std::string::npos) << text;
}

}  // namespace
}  // namespace codeswap
