// The server's listening sockets: every loop accepts on a socket of its own on one port, every
// loop gets connections, and a port another server holds is refused rather than shared. And the
// server when the process has no descriptor left for a new connection: the clients waiting are
// closed at once instead of hanging in the queue, the ones held are served, and the listener
// goes on accepting once descriptors are free again.

#include "service/http/http_server.h"

#include <arpa/inet.h>
#include <dirent.h>
#include <fcntl.h>
#include <gtest/gtest.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/resource.h>
#include <sys/socket.h>
#include <unistd.h>

#include <memory>
#include <mutex>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include "tests/service/raw_client_fixture.h"

namespace codeswap {
namespace {

// The highest descriptor open in this process.
int highest_descriptor() {
  int highest = 0;
  DIR* folder = opendir("/proc/self/fd");
  while (const dirent* entry = readdir(folder)) {
    if (entry->d_name[0] != '.') highest = std::max(highest, std::stoi(entry->d_name));
  }
  closedir(folder);
  return highest;
}

// What one client got: a reply to its request, a close, or nothing at all.
enum class Outcome { Answered, Closed, Nothing };

Outcome outcome_of(int fd) {
  const std::string request = "GET /health HTTP/1.1\r\nHost: a\r\n\r\n";
  ::send(fd, request.data(), request.size(), MSG_NOSIGNAL);
  pollfd p{fd, POLLIN, 0};
  if (::poll(&p, 1, 5000) <= 0) return Outcome::Nothing;  // a safety net, not a measure
  char buffer[512];
  const ssize_t got = ::recv(fd, buffer, sizeof buffer, 0);
  if (got <= 0) return Outcome::Closed;
  return std::string(buffer, static_cast<std::size_t>(got)).rfind("HTTP/1.1 200", 0) == 0
             ? Outcome::Answered
             : Outcome::Nothing;
}

TEST(HttpServerOutOfDescriptors, WaitingClientsAreClosedAndHeldOnesServed) {
  HttpServerSettings settings;
  settings.loop_threads = 1;
  settings.worker_threads = 1;
  HttpServer server(settings, [](const HttpRequest&) { return ServiceReply::json({{"ok", 1}}); });
  const int port = server.bind_and_listen("127.0.0.1", 0);
  ASSERT_GT(port, 0);
  std::thread serving([&] { server.run(); });
  while (!server.is_running()) std::this_thread::yield();

  // Every client's socket exists before the limit drops, so only the server's side runs out.
  std::vector<int> clients;
  for (int i = 0; i < 40; ++i) clients.push_back(::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0));
  // The free numbers below the highest one in use are taken too, so that five are left.
  const int top = highest_descriptor();
  std::vector<int> fillers;
  for (;;) {
    const int fd = ::open("/dev/null", O_RDONLY | O_CLOEXEC);
    if (fd < 0 || fd >= top) {
      if (fd >= 0) ::close(fd);
      break;
    }
    fillers.push_back(fd);
  }
  rlimit saved{};
  getrlimit(RLIMIT_NOFILE, &saved);
  rlimit low = saved;
  low.rlim_cur = static_cast<rlim_t>(top + 1 + 5);
  ASSERT_EQ(setrlimit(RLIMIT_NOFILE, &low), 0);
  sockaddr_in remote{};
  remote.sin_family = AF_INET;
  remote.sin_port = htons(static_cast<std::uint16_t>(port));
  remote.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  for (const int fd : clients) {
    ASSERT_EQ(::connect(fd, reinterpret_cast<const sockaddr*>(&remote), sizeof remote), 0);
  }
  int answered = 0;
  int closed = 0;
  for (const int fd : clients) {
    const Outcome outcome = outcome_of(fd);
    if (outcome == Outcome::Nothing) {
      ADD_FAILURE() << "a client was left waiting";
      break;
    }
    answered += outcome == Outcome::Answered;
    closed += outcome == Outcome::Closed;
  }
  EXPECT_GE(answered, 1);
  EXPECT_GE(closed, 1);
  for (const int fd : clients) ::close(fd);
  for (const int fd : fillers) ::close(fd);
  ASSERT_EQ(setrlimit(RLIMIT_NOFILE, &saved), 0);

  // With descriptors free again, new clients are served as before.
  const int again = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
  ASSERT_EQ(::connect(again, reinterpret_cast<const sockaddr*>(&remote), sizeof remote), 0);
  EXPECT_EQ(outcome_of(again), Outcome::Answered);
  ::close(again);
  server.stop();
  serving.join();
}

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
    ASSERT_TRUE(clients.back()->send(kHealthRequest));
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
  ASSERT_TRUE(client.send(kHealthRequest));
  EXPECT_EQ(client.read_replies(1).size(), 1u);
}

}  // namespace
}  // namespace codeswap
