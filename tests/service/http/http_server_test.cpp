// The server's listening sockets: every loop accepts on a socket of its own on one port, every
// loop gets connections, and a port another server holds is refused rather than shared.

#include "service/http/http_server.h"

#include <gtest/gtest.h>

#include <memory>
#include <mutex>
#include <set>
#include <thread>
#include <vector>

#include "tests/service/raw_client_fixture.h"

namespace codeswap {
namespace {

const std::string kHealth = "GET /health HTTP/1.1\r\nHost: 127.0.0.1\r\n\r\n";

// A server of `loops` loops answering every request with the id of the thread that answered.
class RunningServer {
 public:
  explicit RunningServer(int loops, int port = 0)
      : server_(settings(loops), [this](const HttpRequest&) {
          std::lock_guard lock(mutex_);
          answered_by_.insert(std::this_thread::get_id());
          return ServiceReply::json({{"ok", 1}});
        }) {
    this->port = server_.bind_and_listen("127.0.0.1", port);
    if (this->port > 0) {
      thread_ = std::thread([this] { server_.run(); });
      while (!server_.is_running()) std::this_thread::yield();
    }
  }
  ~RunningServer() {
    server_.stop();
    if (thread_.joinable()) thread_.join();
  }
  std::size_t threads_that_answered() {
    std::lock_guard lock(mutex_);
    return answered_by_.size();
  }
  int port = -1;

 private:
  static HttpServerSettings settings(int loops) {
    HttpServerSettings settings;
    settings.loop_threads = loops;
    settings.max_connections_per_client = 1000;
    return settings;
  }
  std::mutex mutex_;
  std::set<std::thread::id> answered_by_;
  HttpServer server_;
  std::thread thread_;
};

TEST(HttpServer, EveryLoopAcceptsConnectionsOfItsOwn) {
  RunningServer server(4);
  ASSERT_GT(server.port, 0);
  // The kernel spreads connections over the loops' sockets by their addresses and ports; many
  // connections reach every one of them.
  std::vector<std::unique_ptr<RawClient>> clients;
  for (int i = 0; i < 200 && server.threads_that_answered() < 4; ++i) {
    clients.push_back(std::make_unique<RawClient>(server.port));
    ASSERT_TRUE(clients.back()->send(kHealth));
    ASSERT_EQ(clients.back()->read_replies(1).size(), 1u) << i;
  }
  EXPECT_EQ(server.threads_that_answered(), 4u);
}

TEST(HttpServer, APortAnotherServerListensOnIsRefused) {
  RunningServer first(2);
  ASSERT_GT(first.port, 0);
  RunningServer second(2, first.port);
  EXPECT_EQ(second.port, -1);
  // The first still has every connection.
  RawClient client(first.port);
  ASSERT_TRUE(client.send(kHealth));
  EXPECT_EQ(client.read_replies(1).size(), 1u);
}

}  // namespace
}  // namespace codeswap
