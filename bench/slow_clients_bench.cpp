// How long a normal player waits while many idle and slow connections are open. A thousand idle
// keep-alive connections (one request each, then silence) and a thousand slow ones (a request
// head trickled a byte a second, reconnecting when closed) come from 250 loopback addresses;
// meanwhile a normal client asks GetList and /health, each on a new connection. The same
// requests are first timed with nothing else open. "worst_ratio" is the worst answer time under
// load over the worst without; "worst_ms" the worst under load (5 s: no answer at all).

#include <arpa/inet.h>
#include <benchmark/benchmark.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <poll.h>
#include <signal.h>
#include <stdlib.h>
#include <sys/resource.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstring>
#include <filesystem>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "common/request_digest.h"
#include "service/clock.h"
#include "service/service_runtime.h"

namespace codeswap {
namespace {

constexpr int kIdle = 1000;
constexpr int kSlow = 1000;
constexpr int kSourceAddresses = 250;
constexpr int kProbes = 20;
constexpr auto kNoAnswer = std::chrono::seconds(5);

using Clock = std::chrono::steady_clock;

// A blocking loopback connection from 127.0.0.x.y, or -1.
int connect_from(int source, int port) {
  const int fd = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
  if (fd < 0) return -1;
  sockaddr_in local{};
  local.sin_family = AF_INET;
  local.sin_addr.s_addr = htonl((127u << 24) | ((static_cast<unsigned>(source) + 2) & 0xffffff));
  sockaddr_in remote{};
  remote.sin_family = AF_INET;
  remote.sin_port = htons(static_cast<std::uint16_t>(port));
  remote.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  const int one = 1;
  ::setsockopt(fd, IPPROTO_TCP, TCP_NODELAY, &one, sizeof one);
  if (::bind(fd, reinterpret_cast<sockaddr*>(&local), sizeof local) != 0 ||
      ::connect(fd, reinterpret_cast<sockaddr*>(&remote), sizeof remote) != 0) {
    ::close(fd);
    return -1;
  }
  return fd;
}

bool send_all(int fd, const std::string& text) {
  std::size_t done = 0;
  while (done < text.size()) {
    const ssize_t sent = ::send(fd, text.data() + done, text.size() - done, MSG_NOSIGNAL);
    if (sent <= 0) return false;
    done += static_cast<std::size_t>(sent);
  }
  return true;
}

// Reads until the reply's head and Content-Length body are in, or the deadline passes.
bool read_reply(int fd, Clock::time_point deadline) {
  std::string data;
  char buffer[4096];
  for (;;) {
    const auto left =
        std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now());
    if (left.count() <= 0) return false;
    pollfd p{fd, POLLIN, 0};
    if (::poll(&p, 1, static_cast<int>(left.count())) <= 0) return false;
    const ssize_t got = ::recv(fd, buffer, sizeof buffer, 0);
    if (got <= 0) return false;
    data.append(buffer, static_cast<std::size_t>(got));
    const auto head_end = data.find("\r\n\r\n");
    if (head_end == std::string::npos) continue;
    const auto length_at = data.find("Content-Length: ");
    if (length_at == std::string::npos || length_at > head_end) return true;
    const auto length = std::stoul(data.substr(length_at + 16));
    if (data.size() >= head_end + 4 + length) return true;
  }
}

std::string http_post(const std::string& body) {
  return "POST /work.php HTTP/1.1\r\nHost: 127.0.0.1\r\nContent-Type: "
         "application/x-www-form-urlencoded\r\nContent-Length: " +
         std::to_string(body.size()) + "\r\n\r\n" + body;
}

// Milliseconds for one request on a new connection; kNoAnswer when none came.
double probe(int port, const std::string& request) {
  const auto begin = Clock::now();
  const int fd = connect_from(-1, port);  // 127.0.0.1
  bool answered = false;
  if (fd >= 0) {
    answered = send_all(fd, request) && read_reply(fd, begin + kNoAnswer);
    ::close(fd);
  }
  const auto end = answered ? Clock::now() : begin + kNoAnswer;
  return std::chrono::duration<double, std::milli>(end - begin).count();
}

double worst_of_probes(int port, const std::vector<std::string>& requests) {
  double worst = 0;
  for (int i = 0; i < kProbes; ++i) {
    worst = std::max(worst, probe(port, requests[i % requests.size()]));
  }
  return worst;
}

// Idle and slow connections, kept open (and reopened) by one thread until destroyed.
class Crowd {
 public:
  explicit Crowd(int port) : port_(port) {
    for (int i = 0; i < kIdle; ++i) {
      const int fd = connect_from(i % kSourceAddresses, port_);
      if (fd < 0) continue;
      // The reply is left unread: the connection then stays open, silent.
      send_all(fd, "GET /health HTTP/1.1\r\nHost: 127.0.0.1\r\n\r\n");
      idle_.push_back(fd);
    }
    for (int i = 0; i < kSlow; ++i)
      slow_.push_back(Slow{connect_from(i % kSourceAddresses, port_)});
    thread_ = std::thread([this] { trickle(); });
  }
  ~Crowd() {
    stop_ = true;
    thread_.join();
    for (const int fd : idle_) ::close(fd);
    for (const auto& slow : slow_) ::close(slow.fd);
  }
  int reconnects() const { return reconnects_; }

 private:
  struct Slow {
    int fd = -1;
    std::size_t sent = 0;
  };
  void trickle() {
    static const std::string head =
        "POST /work.php HTTP/1.1\r\nHost: 127.0.0.1\r\nX-Pad: " + std::string(4000, 'x') +
        "\r\n\r\n";
    while (!stop_) {
      for (std::size_t i = 0; i < slow_.size() && !stop_; ++i) {
        Slow& slow = slow_[i];
        if (slow.fd < 0 || ::send(slow.fd, head.data() + slow.sent % head.size(), 1,
                                  MSG_NOSIGNAL | MSG_DONTWAIT) != 1) {
          if (slow.fd >= 0) ::close(slow.fd);
          slow = Slow{connect_from(static_cast<int>(i) % kSourceAddresses, port_)};
          ++reconnects_;
          continue;
        }
        ++slow.sent;
      }
      for (int tick = 0; tick < 10 && !stop_; ++tick) {
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
      }
    }
  }

  int port_;
  std::vector<int> idle_;
  std::vector<Slow> slow_;
  std::atomic<bool> stop_{false};
  std::atomic<int> reconnects_{0};
  std::thread thread_;
};

void BM_NormalClientAmongIdleAndSlow(benchmark::State& state) {
  std::string pattern = (std::filesystem::temp_directory_path() / "codeswap-bench-XXXXXX");
  const std::filesystem::path folder = mkdtemp(pattern.data());
  ServiceConfig config;
  config.data_dir = (folder / "data").string();
  config.catalogue_file = (std::filesystem::path(__FILE__).parent_path().parent_path() / "service" /
                           "demo" / "catalogue.json")
                              .string();
  config.access_log = false;
  ManualClock clock;
  auto runtime = std::make_unique<ServiceRuntime>(config, clock, nullptr);
  const int port = runtime->bind("127.0.0.1", 0);
  std::thread server([&] { runtime->run(); });
  while (!runtime->running()) std::this_thread::yield();

  const std::string get_list =
      http_post("Action=GetList&s=" + action_digest(DigestSalts{}, "GetList") +
                "&android=1&ios=0&winphone=0");
  const std::vector<std::string> requests = {
      get_list, "GET /health HTTP/1.1\r\nHost: 127.0.0.1\r\nConnection: close\r\n\r\n"};
  double quiet = 0;
  double loaded = 0;
  int reconnects = 0;
  for (auto _ : state) {
    quiet = worst_of_probes(port, requests);
    Crowd crowd(port);
    std::this_thread::sleep_for(std::chrono::seconds(2));
    loaded = worst_of_probes(port, requests);
    reconnects = crowd.reconnects();
  }
  state.counters["quiet_worst_ms"] = quiet;
  state.counters["worst_ms"] = loaded;
  state.counters["worst_ratio"] = loaded / quiet;
  state.counters["slow_reconnects"] = reconnects;
  runtime->stop();
  server.join();
  runtime.reset();
  std::filesystem::remove_all(folder);
}

BENCHMARK(BM_NormalClientAmongIdleAndSlow)
    ->Iterations(1)
    ->UseRealTime()
    ->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace codeswap

int main(int argc, char** argv) {
  signal(SIGPIPE, SIG_IGN);
  rlimit files{};
  getrlimit(RLIMIT_NOFILE, &files);
  files.rlim_cur = files.rlim_max;
  setrlimit(RLIMIT_NOFILE, &files);
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
