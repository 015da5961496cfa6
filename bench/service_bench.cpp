// Throughput and tail latency of GetList, ListFriendCodes and a game's web page on loopback with
// 8 concurrent keep-alive clients, side by side with the same HTTP server answering a fixed body
// of the same size (the most the server library can do here). "ratio" is service / fixed-body
// requests per second.

#include <benchmark/benchmark.h>
#include <httplib.h>
#include <signal.h>
#include <stdlib.h>

#include <algorithm>
#include <atomic>
#include <barrier>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "common/request_digest.h"
#include "service/clock.h"
#include "service/http/http_server.h"
#include "service/service_runtime.h"

namespace codeswap {
namespace {

constexpr int kClients = 8;
constexpr int kRequestsPerClient = 1500;
constexpr int kCodesInGame = 60;
// A game the demo catalogue gives no demo codes, so it holds exactly the codes posted here.
constexpr const char* kBenchGame = "105";
constexpr int kServerThreads = 16;
constexpr auto kLongestLoad = std::chrono::seconds(10);

std::string body_of(const std::vector<std::pair<std::string, std::string>>& pairs) {
  std::string body;
  for (const auto& [name, value] : pairs) body += (body.empty() ? "" : "&") + name + "=" + value;
  return body;
}

std::vector<std::pair<std::string, std::string>> head(const std::string& action) {
  return {{"Action", action},
          {"s", action_digest(DigestSalts{}, action)},
          {"android", "1"},
          {"ios", "0"},
          {"winphone", "0"}};
}

// A POST to /work.php, or a GET of `target` when there is no body.
struct BenchRequest {
  std::string target = "/work.php";
  std::string body;
};

httplib::Result send(httplib::Client& client, const BenchRequest& request) {
  if (request.body.empty()) return client.Get(request.target.c_str());
  return client.Post(request.target.c_str(), request.body, "application/x-www-form-urlencoded");
}

std::string post(int port, const std::string& body) {
  httplib::Client client("127.0.0.1", port);
  client.set_tcp_nodelay(true);
  const auto result = client.Post("/work.php", body, "application/x-www-form-urlencoded");
  return result ? result->body : std::string();
}

// A service with the demo catalogue and one game holding kCodesInGame codes, plus a
// validated player whose view of that game is measured.
class BenchService {
 public:
  BenchService() {
    std::string pattern = (std::filesystem::temp_directory_path() / "codeswap-bench-XXXXXX");
    folder_ = mkdtemp(pattern.data());
    ServiceConfig config;
    config.data_dir = (folder_ / "data").string();
    config.catalogue_file = (std::filesystem::path(__FILE__).parent_path().parent_path() /
                             "service" / "demo" / "catalogue.json")
                                .string();
    config.access_log = false;
    config.threads = kServerThreads;
    config.mail_limit_per_client = 0;
    config.mail_limit_per_network = 0;
    config.post_limit_per_client = 0;
    config.post_limit_per_network = 0;
    runtime_ = std::make_unique<ServiceRuntime>(config, clock_, nullptr);
    port = runtime_->bind("127.0.0.1", 0);
    thread_ = std::thread([this] { runtime_->run(); });
    while (!runtime_->running()) std::this_thread::yield();

    std::string pass;
    for (int i = 0; i <= kCodesInGame; ++i) {
      const std::string email = "bench" + std::to_string(i) + "@example.com";
      pass = validate(email, config.data_dir + "/outbox");
      auto pairs = head("PostYourKey");
      pairs.insert(pairs.end(), {{"email", email},
                                 {"pass", pass},
                                 {"regal", kBenchGame},
                                 {"key", "CODE-" + std::to_string(i)},
                                 {"repost", "0"},
                                 {"a", write_digest(DigestSalts{}, email)}});
      post(port, body_of(pairs));
    }
    const std::string reader = "bench" + std::to_string(kCodesInGame) + "@example.com";
    get_list_body = body_of(head("GetList"));
    auto pairs = head("ListFriendCodes");
    pairs.insert(pairs.end(), {{"email", reader},
                               {"pass", pass},
                               {"regal", kBenchGame},
                               {"noreciprocal", "0"},
                               {"nouniversal", "0"},
                               {"a", read_digest(DigestSalts{}, reader)}});
    list_codes_body = body_of(pairs);
  }
  ~BenchService() {
    runtime_->stop();
    thread_.join();
    runtime_.reset();
    std::filesystem::remove_all(folder_);
  }

  int port = 0;
  std::string get_list_body;
  std::string list_codes_body;

 private:
  std::string validate(const std::string& email, const std::string& outbox) {
    auto pairs = head("CheckEmail");
    pairs.insert(pairs.end(), {{"email", email}, {"a", read_digest(DigestSalts{}, email)}});
    const std::string body = body_of(pairs);
    post(port, body);
    for (const auto& entry : std::filesystem::directory_iterator(outbox)) {
      std::ifstream in(entry.path());
      const std::string mail((std::istreambuf_iterator<char>(in)), {});
      if (mail.find("To: " + email + "\r\n") == std::string::npos) continue;
      const auto start = mail.find("/validate?token=") + 16;
      httplib::Client("127.0.0.1", port)
          .Post("/validate", "token=" + mail.substr(start, mail.find("\r\n", start) - start),
                "application/x-www-form-urlencoded");
      std::filesystem::remove(entry.path());
      break;
    }
    const std::string reply = post(port, body);
    const auto start = reply.find("\"codi\":\"") + 8;
    return reply.substr(start, reply.find('"', start) - start);
  }

  ManualClock clock_;
  std::filesystem::path folder_;
  std::unique_ptr<ServiceRuntime> runtime_;
  std::thread thread_;
};

// The same server class and settings, answering a fixed body from its workers.
class FixedBodyServer {
 public:
  explicit FixedBodyServer(std::string reply)
      : reply_(std::move(reply)), server_(settings(), [this](const HttpRequest&) {
          ServiceReply answer;
          answer.body = reply_;
          return answer;
        }) {
    port = server_.bind_and_listen("127.0.0.1", 0);
    thread_ = std::thread([this] { server_.run(); });
    while (!server_.is_running()) std::this_thread::yield();
  }
  ~FixedBodyServer() {
    server_.stop();
    thread_.join();
  }
  int port = 0;

 private:
  static HttpServerSettings settings() {
    HttpServerSettings settings;
    settings.loop_threads = kServerThreads;
    return settings;
  }
  std::string reply_;
  HttpServer server_;
  std::thread thread_;
};

struct LoadResult {
  double requests_per_second = 0;
  double p99_microseconds = 0;
  int failures = 0;
};

LoadResult run_load(int port, const BenchRequest& request) {
  std::vector<std::vector<double>> latencies(kClients);
  std::atomic<int> failures{0};
  std::barrier start_line(kClients + 1);
  std::vector<std::thread> clients;
  for (int c = 0; c < kClients; ++c) {
    clients.emplace_back([&, c] {
      httplib::Client client("127.0.0.1", port);
      client.set_keep_alive(true);
      client.set_tcp_nodelay(true);  // as libcurl does for the app
      for (int warm = 0; warm < 20; ++warm) send(client, request);
      latencies[c].reserve(kRequestsPerClient);
      start_line.arrive_and_wait();
      const auto deadline = std::chrono::steady_clock::now() + kLongestLoad;
      for (int i = 0; i < kRequestsPerClient && std::chrono::steady_clock::now() < deadline; ++i) {
        const auto begin = std::chrono::steady_clock::now();
        const auto result = send(client, request);
        const auto end = std::chrono::steady_clock::now();
        if (!result || result->status != 200) ++failures;
        latencies[c].push_back(std::chrono::duration<double, std::micro>(end - begin).count());
      }
    });
  }
  start_line.arrive_and_wait();
  const auto begin = std::chrono::steady_clock::now();
  for (auto& client : clients) client.join();
  const double seconds =
      std::chrono::duration<double>(std::chrono::steady_clock::now() - begin).count();
  std::vector<double> all;
  for (const auto& list : latencies) all.insert(all.end(), list.begin(), list.end());
  std::sort(all.begin(), all.end());
  LoadResult result;
  result.requests_per_second = static_cast<double>(all.size()) / seconds;
  result.p99_microseconds = all[all.size() * 99 / 100];
  result.failures = failures;
  return result;
}

BenchService& service() {
  static BenchService instance;
  return instance;
}

void measure(benchmark::State& state, const BenchRequest& request) {
  httplib::Client client("127.0.0.1", service().port);
  const auto first = send(client, request);
  const std::string reply = first ? first->body : std::string();
  FixedBodyServer ceiling(reply);
  LoadResult ours;
  LoadResult fixed;
  for (auto _ : state) {
    fixed = run_load(ceiling.port, request);
    ours = run_load(service().port, request);
  }
  state.counters["service_rps"] = ours.requests_per_second;
  state.counters["service_p99_us"] = ours.p99_microseconds;
  state.counters["fixed_rps"] = fixed.requests_per_second;
  state.counters["fixed_p99_us"] = fixed.p99_microseconds;
  state.counters["ratio"] = ours.requests_per_second / fixed.requests_per_second;
  state.counters["reply_bytes"] = static_cast<double>(reply.size());
  state.counters["failures"] = ours.failures + fixed.failures;
}

void BM_GetList(benchmark::State& state) { measure(state, {"/work.php", service().get_list_body}); }
void BM_ListFriendCodes(benchmark::State& state) {
  measure(state, {"/work.php", service().list_codes_body});
}
// The same game's codes as a web page, as anyone on the web sees them.
void BM_GamePage(benchmark::State& state) {
  measure(state, {std::string("/games/") + kBenchGame, ""});
}

BENCHMARK(BM_GetList)->Iterations(1)->UseRealTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ListFriendCodes)->Iterations(1)->UseRealTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_GamePage)->Iterations(1)->UseRealTime()->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace codeswap

int main(int argc, char** argv) {
  signal(SIGPIPE, SIG_IGN);
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
