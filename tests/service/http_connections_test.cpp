// What the HTTP layer does with clients that are slow, idle, pipelining, half-closing or
// malformed: every other client is still answered, and nothing gets past the bounds.

#include <memory>
#include <sstream>
#include <thread>

#include "common/request_digest.h"
#include "tests/service/raw_client_fixture.h"
#include "tests/service/service_fixture.h"

namespace codeswap {
namespace {

using namespace std::chrono_literals;

std::string get_list_body() {
  return "Action=GetList&s=" + action_digest(DigestSalts{}, "GetList") +
         "&android=1&ios=0&winphone=0";
}

// 127.0.1.x, one address per group of connections.
std::string source(int n) { return "127.0.1." + std::to_string(2 + n % 250); }

class HttpConnections : public ServiceFixture {
 protected:
  void restart(const std::function<void(ServiceConfig&)>& change) {
    stop();
    change(config);
    start();
  }
};

TEST_F(HttpConnections, IdleAndSlowClientsLeaveOthersServed) {
  restart([](ServiceConfig& c) {
    c.threads = 2;
    c.request_timeout_seconds = 2;
  });
  std::vector<std::unique_ptr<RawClient>> idle;
  std::vector<std::unique_ptr<RawClient>> slow;
  for (int i = 0; i < 100; ++i) {
    // Idle: one request answered, then silence on the kept connection; or nothing at all.
    idle.push_back(std::make_unique<RawClient>(port, source(i)));
    if (i % 2) idle.back()->send(kHealthRequest);
    slow.push_back(std::make_unique<RawClient>(port, source(i)));
    slow.back()->send("POST /work.php HTTP/1.1\r\nHost: 127.0.0.1\r\nContent-Length: 40\r\n");
  }
  for (const auto& client : idle) ASSERT_TRUE(client->connected());

  // Each slow client sends one more byte every 200 ms; meanwhile others get their answers.
  for (int tick = 0; tick < 5; ++tick) {
    for (auto& client : slow) client->send("X");
    const Reply list = get_list();
    EXPECT_EQ(list.status, 200) << "tick " << tick << ": " << list.body;
    EXPECT_EQ(get("/health").status, 200) << "tick " << tick;
    std::this_thread::sleep_for(200ms);
  }
  // A request that is not whole by its deadline is dropped, however steadily it trickles: the
  // clients go on sending until the service has closed every one (the 40-byte body is never
  // whole), with a bound far past the 2 s deadline so that a loaded machine keeps it.
  std::vector<bool> closed(slow.size(), false);
  int open = int(slow.size());
  for (int tick = 0; tick < 150 && open > 0; ++tick) {
    for (std::size_t i = 0; i < slow.size(); ++i) {
      if (closed[i]) continue;
      slow[i]->send("X");
      if (slow[i]->closed_by_peer(10ms)) {
        closed[i] = true;
        --open;
      }
    }
    std::this_thread::sleep_for(200ms);
  }
  EXPECT_EQ(open, 0);
}

TEST_F(HttpConnections, PipelinedRequestsAreAnsweredInOrder) {
  // The body of the middle POST looks like a request line; it must stay a body.
  const std::string tricky = "GET /health HTTP/1.1\r\n\r\n";
  std::string burst;
  for (int i = 0; i < 100; ++i) {
    burst += i == 50 ? raw_post(tricky) : i % 3 == 0 ? raw_post(get_list_body()) : kHealthRequest;
  }
  RawClient client(port);
  ASSERT_TRUE(client.send(burst));
  const auto replies = client.read_replies(100, 10s);
  ASSERT_EQ(replies.size(), 100u);
  for (int i = 0; i < 100; ++i) {
    const auto& reply = replies[static_cast<std::size_t>(i)];
    if (i == 50) {
      EXPECT_EQ(reply.status, 400) << reply.body;  // a body that is no form
    } else if (i % 3 == 0) {
      EXPECT_EQ(reply.status, 200) << i;
      EXPECT_NE(reply.body.find("\"data\""), std::string::npos) << i;
    } else {
      EXPECT_EQ(reply.body, R"({"ok":1})") << i;
    }
  }
}

TEST_F(HttpConnections, AClientThatHalfClosesStillGetsItsReply) {
  RawClient client(port);
  ASSERT_TRUE(client.send(raw_post(get_list_body())));
  client.shut_write();
  const auto replies = client.read_replies(1);
  ASSERT_EQ(replies.size(), 1u);
  EXPECT_EQ(replies[0].status, 200);
  EXPECT_NE(replies[0].body.find("Alpha Game"), std::string::npos);
  EXPECT_TRUE(client.closed_by_peer(5s));
}

TEST_F(HttpConnections, BadHeadsAndFramingAreRefused) {
  std::string many_fields;
  for (int i = 0; i < 200; ++i) many_fields += "X-F" + std::to_string(i) + ": 1\r\n";
  const std::string body = get_list_body();
  const std::string length = "Content-Length: " + std::to_string(body.size()) + "\r\n";
  struct Case {
    const char* what;
    std::string request;
    int status;
  };
  const Case cases[] = {
      {"200 header fields", "GET /health HTTP/1.1\r\n" + many_fields + "\r\n", 431},
      {"a 20 KiB header field",
       "GET /health HTTP/1.1\r\nX-Big: " + std::string(20 * 1024, 'a') + "\r\n\r\n", 431},
      {"two different lengths",
       "POST /work.php HTTP/1.1\r\nContent-Length: 3\r\n" + length + "\r\n" + body, 400},
      {"a length and chunked",
       "POST /work.php HTTP/1.1\r\n" + length + "Transfer-Encoding: chunked\r\n\r\n" + body, 400},
      {"chunked and a length",
       "POST /work.php HTTP/1.1\r\nTransfer-Encoding: chunked\r\n" + length + "\r\n" + body, 400},
      {"an encoding that leaves the end open",
       "POST /work.php HTTP/1.1\r\nTransfer-Encoding: gzip\r\n\r\n" + body, 400},
      // Each body holds a request of its own: served, it would be a second reply.
      {"chunked twice in one field",
       "POST /work.php HTTP/1.1\r\nTransfer-Encoding: chunked, chunked\r\n\r\n" + kHealthRequest,
       400},
      {"chunked in two fields",
       "POST /work.php HTTP/1.1\r\nTransfer-Encoding: chunked\r\nTransfer-Encoding: "
       "chunked\r\n\r\n" +
           kHealthRequest,
       400},
      {"another coding before chunked",
       "POST /work.php HTTP/1.1\r\nTransfer-Encoding: gzip, chunked\r\n\r\n" + kHealthRequest, 400},
      {"an empty field before chunked",
       "POST /work.php HTTP/1.1\r\nTransfer-Encoding:\r\nTransfer-Encoding: chunked\r\n\r\n" +
           kHealthRequest,
       400},
      {"identity",
       "POST /work.php HTTP/1.1\r\nTransfer-Encoding: identity\r\n\r\n" + kHealthRequest, 400},
      {"a body over the limit",
       "POST /work.php HTTP/1.1\r\nContent-Length: 50000000\r\n\r\n" + body, 413},
      {"no request line", "\x01\x02\x03 nonsense\r\n\r\n", 400},
  };
  for (const auto& c : cases) {
    RawClient client(port);
    ASSERT_TRUE(client.send(c.request)) << c.what;
    const auto replies = client.read_replies(2);
    ASSERT_EQ(replies.size(), 1u) << c.what;
    EXPECT_EQ(replies[0].status, c.status) << c.what << ": " << replies[0].head;
    EXPECT_NE(replies[0].body.find("\"default\""), std::string::npos) << c.what;
    EXPECT_TRUE(client.closed_by_peer(5s)) << c.what;
  }
  // Equal lengths twice are one length, and one field of "chunked" in any case frames a body.
  const std::string chunk = (std::ostringstream() << std::hex << body.size()).str();
  for (const std::string& framing :
       {length + length + "\r\n" + body,
        "Transfer-Encoding: Chunked\r\n\r\n" + chunk + "\r\n" + body + "\r\n0\r\n\r\n"}) {
    RawClient client(port);
    ASSERT_TRUE(client.send("POST /work.php HTTP/1.1\r\n" + framing + kHealthRequest));
    const auto replies = client.read_replies(2);
    ASSERT_EQ(replies.size(), 2u) << framing;
    EXPECT_NE(replies[0].body.find("Alpha Game"), std::string::npos) << framing;
    EXPECT_EQ(replies[1].body, R"({"ok":1})") << framing;
  }
}

TEST_F(HttpConnections, ConnectionsInAllAreCapped) {
  restart([](ServiceConfig& c) { c.max_connections = 6; });
  std::vector<std::unique_ptr<RawClient>> held;
  for (int i = 0; i < 6; ++i) held.push_back(std::make_unique<RawClient>(port, source(i)));
  for (auto& client : held) {
    ASSERT_TRUE(client->send(kHealthRequest));
    ASSERT_EQ(client->read_replies(1).size(), 1u);
  }
  RawClient extra(port, "127.0.2.20");
  EXPECT_TRUE(extra.closed_by_peer(5s));
  for (auto& client : held) {
    ASSERT_TRUE(client->send(kHealthRequest));
    EXPECT_EQ(client->read_replies(1).size(), 1u);
  }
}

TEST_F(HttpConnections, ConnectionsPerClientAddressAreCapped) {
  restart([](ServiceConfig& c) { c.max_connections_per_client = 4; });
  std::vector<std::unique_ptr<RawClient>> held;
  // Each answered once, so that all four are taken in before the fifth: the loops accept on
  // sockets of their own, in no order between them.
  for (int i = 0; i < 4; ++i) {
    held.push_back(std::make_unique<RawClient>(port, "127.0.2.9"));
    ASSERT_TRUE(held.back()->send(kHealthRequest));
    ASSERT_EQ(held.back()->read_replies(1).size(), 1u);
  }
  RawClient extra(port, "127.0.2.9");
  EXPECT_TRUE(extra.closed_by_peer(5s));
  // The held ones and other addresses are still served.
  ASSERT_TRUE(held[0]->send(kHealthRequest));
  EXPECT_EQ(held[0]->read_replies(1).size(), 1u);
  RawClient other(port, "127.0.2.10");
  ASSERT_TRUE(other.send(kHealthRequest));
  EXPECT_EQ(other.read_replies(1).size(), 1u);
  // A closed connection frees its place.
  held.pop_back();
  std::this_thread::sleep_for(100ms);
  RawClient again(port, "127.0.2.9");
  ASSERT_TRUE(again.send(kHealthRequest));
  EXPECT_EQ(again.read_replies(1).size(), 1u);
}

TEST_F(HttpConnections, TheLogShowsEscapedControlBytesAndTheForwardedClient) {
  restart([](ServiceConfig& c) {
    c.access_log = true;
    c.trusted_proxies = {"127.0.0.1"};
  });
  const auto answered = [&](const std::string& from, const std::string& request) {
    RawClient client(port, from);
    return client.send(request) && client.read_replies(1).size() == 1;
  };
  // A terminal escape never reaches the log raw: the request is refused before it has a path,
  // and bytes past ASCII in an accepted path are shown escaped.
  ASSERT_TRUE(answered("127.0.0.1", "GET /a\x1b[2Jb HTTP/1.1\r\n\r\n"));
  ASSERT_TRUE(answered("127.0.0.1", "GET /caf\xc3\xa9 HTTP/1.1\r\n\r\n"));
  ASSERT_TRUE(answered("127.0.0.1",
                       "GET /health HTTP/1.1\r\nX-Forwarded-For: 198.51.100.4, 127.0.0.1\r\n\r\n"));
  // Only a trusted proxy may name the client.
  ASSERT_TRUE(
      answered("127.0.3.3", "GET /health HTTP/1.1\r\nX-Forwarded-For: 198.51.100.5\r\n\r\n"));
  ASSERT_TRUE(answered("127.0.0.1", "GET /health HTTP/1.1\r\nX-Forwarded-For: junk\r\n\r\n"));
  const std::string text = log.str();
  EXPECT_EQ(text.find('\x1b'), std::string::npos);
  EXPECT_NE(text.find("127.0.0.1 - - 400"), std::string::npos) << text;
  EXPECT_NE(text.find("127.0.0.1 GET /caf\\xc3\\xa9 404"), std::string::npos) << text;
  EXPECT_NE(text.find("198.51.100.4 GET /health 200"), std::string::npos) << text;
  EXPECT_NE(text.find("127.0.3.3 GET /health 200"), std::string::npos) << text;
  EXPECT_EQ(text.find("198.51.100.5"), std::string::npos) << text;
  EXPECT_NE(text.find("127.0.0.1 GET /health 200"), std::string::npos) << text;
}

}  // namespace
}  // namespace codeswap
