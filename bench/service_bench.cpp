// Throughput and tail latency of GetList and ListFriendCodes on loopback with 16 concurrent
// keep-alive connections from wrk to each instance, side by side with the same HTTP server
// answering a fixed body of the same size (the most the server library can do here), on the
// SQLite store, on PostgreSQL with one instance and on PostgreSQL with two instances (as many
// fixed-body servers for the ceiling); and the same for the game's web page (GET /games/ID) on
// SQLite. Each instance has 4 event loops and the same load, so that two of them have the cores
// and the clients to serve more than one: with the clients split between them, each was half
// loaded and the fixed-body servers themselves served only about 1.2 times one. "ratio" is
// service / fixed-body requests per second; the summary at the end gives two instances'
// throughput over one's. PostgreSQL runs on a server of the bench's own, as in the tests.

#include <benchmark/benchmark.h>
#include <httplib.h>
#include <signal.h>
#include <stdlib.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "common/request_digest.h"
#include "service/clock.h"
#include "service/http/http_server.h"
#include "service/service_runtime.h"
#include "tests/service/postgres_server_fixture.h"

namespace codeswap {
namespace {

constexpr int kClientsPerInstance = 16;  // keep-alive connections to each instance
constexpr int kSecondsPerLoad = 2;
constexpr int kCodesInGame = 60;
// A game the demo catalogue gives no demo codes, so it holds exactly the codes posted here.
constexpr const char* kBenchGame = "105";
constexpr int kServerThreads = 4;  // per instance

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

std::string post(int port, const std::string& body) {
  httplib::Client client("127.0.0.1", port);
  client.set_tcp_nodelay(true);
  const auto result = client.Post("/work.php", body, "application/x-www-form-urlencoded");
  return result ? result->body : std::string();
}

enum class Store { Sqlite, Postgres };

// A service with the demo catalogue and one game holding kCodesInGame codes, plus a
// validated player whose view of that game is measured; on PostgreSQL, as many instances as
// asked for on the one database.
class BenchService {
 public:
  BenchService(Store store, int instances) {
    std::string pattern = (std::filesystem::temp_directory_path() / "codeswap-bench-XXXXXX");
    folder_ = mkdtemp(pattern.data());
    ServiceConfig config;
    config.data_dir = (folder_ / "data").string();
    if (store == Store::Postgres) {
      config.database_url = PostgresTestServer::instance().new_database();
    }
    config.catalogue_file = (std::filesystem::path(__FILE__).parent_path().parent_path() /
                             "service" / "demo" / "catalogue.json")
                                .string();
    config.access_log = false;
    config.threads = kServerThreads;
    config.mail_limit_per_client = 0;
    config.mail_limit_per_network = 0;
    config.post_limit_per_client = 0;
    config.post_limit_per_network = 0;
    for (int i = 0; i < instances; ++i) {
      runtimes_.push_back(std::make_unique<ServiceRuntime>(config, clock_, nullptr));
      ports.push_back(runtimes_.back()->bind("127.0.0.1", 0));
      threads_.emplace_back([runtime = runtimes_.back().get()] { runtime->run(); });
      while (!runtimes_.back()->running()) std::this_thread::yield();
    }
    port = ports.front();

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
    for (auto& runtime : runtimes_) runtime->stop();
    for (auto& thread : threads_) thread.join();
    runtimes_.clear();
    std::filesystem::remove_all(folder_);
  }

  int port = 0;  // the first instance's
  std::vector<int> ports;
  const std::filesystem::path& folder() const { return folder_; }
  std::string get_list_body;
  std::string list_codes_body;
  const std::string game_page = std::string("/games/") + kBenchGame;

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
  std::vector<std::unique_ptr<ServiceRuntime>> runtimes_;
  std::vector<std::thread> threads_;
};

// The same server class and settings, answering a fixed body from its workers.
class FixedBodyServer {
 public:
  FixedBodyServer(std::string reply, std::string content_type)
      : reply_(std::move(reply)),
        content_type_(std::move(content_type)),
        server_(settings(), [this](const HttpRequest&) {
          ServiceReply answer;
          answer.content_type = content_type_;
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
  std::string content_type_;
  HttpServer server_;
  std::thread thread_;
};

// One request of a load: a POST of `body` to /work.php, or a GET of `page` when it is set.
struct LoadRequest {
  std::string body;
  std::string page;
};

httplib::Result send(httplib::Client& client, const LoadRequest& request) {
  if (!request.page.empty()) return client.Get(request.page);
  return client.Post("/work.php", request.body, "application/x-www-form-urlencoded");
}

struct LoadResult {
  double requests_per_second = 0;
  double p99_microseconds = 0;
  long failures = 0;
};

// wrk's "99%" line ("1.23ms", "850.00us", "1.01s") in microseconds.
double microseconds_of(const std::string& text) {
  const double value = std::atof(text.c_str());
  if (text.ends_with("us")) return value;
  if (text.ends_with("ms")) return value * 1e3;
  if (text.ends_with("s")) return value * 1e6;
  return value;
}

// One wrk per port, all at once, each with its share of the connections. wrk keeps every
// connection busy from a few epoll threads, so the load costs the machine far less than the
// servers it measures: that is what lets two instances show what they serve together.
LoadResult run_load(const std::vector<int>& ports, const LoadRequest& request,
                    const std::filesystem::path& folder) {
  const std::filesystem::path script = folder / "post.lua";
  if (request.page.empty()) {
    std::ofstream lua(script);
    lua << "wrk.method = \"POST\"\n"
        << "wrk.headers[\"Content-Type\"] = \"application/x-www-form-urlencoded\"\n"
        << "wrk.body = \"" << request.body << "\"\n";
  }
  const std::string target = request.page.empty() ? " -s " + script.string() + " " : " ";
  const std::string path = request.page.empty() ? "/work.php" : request.page;
  const int connections = kClientsPerInstance;
  const int threads = 2;
  std::vector<FILE*> runs;
  for (const int port : ports) {
    const std::string command = "wrk --latency -t" + std::to_string(threads) + " -c" +
                                std::to_string(connections) + " -d" +
                                std::to_string(kSecondsPerLoad) + "s" + target +
                                "http://127.0.0.1:" + std::to_string(port) + path + " 2>&1";
    runs.push_back(popen(command.c_str(), "r"));
  }
  LoadResult result;
  for (FILE* run : runs) {
    if (!run) {
      ++result.failures;
      continue;
    }
    std::string output;
    char buffer[4096];
    while (const std::size_t read = std::fread(buffer, 1, sizeof buffer, run)) {
      output.append(buffer, read);
    }
    if (pclose(run) != 0) ++result.failures;
    std::istringstream lines(output);
    for (std::string line; std::getline(lines, line);) {
      std::istringstream words(line);
      std::string first;
      words >> first;
      if (first == "Requests/sec:") {
        double rps = 0;
        words >> rps;
        result.requests_per_second += rps;
      } else if (first == "99%") {
        std::string latency;
        words >> latency;
        result.p99_microseconds = std::max(result.p99_microseconds, microseconds_of(latency));
      } else if (first == "Non-2xx" || first == "Socket") {
        // "Non-2xx or 3xx responses: N" and "Socket errors: connect A, read B, write C, timeout D"
        for (std::string word; words >> word;) {
          result.failures += std::atol(word.c_str());
        }
      }
    }
  }
  return result;
}

BenchService& service(Store store, int instances) {
  static std::map<std::pair<Store, int>, std::unique_ptr<BenchService>> services;
  auto& kept = services[{store, instances}];
  if (!kept) kept = std::make_unique<BenchService>(store, instances);
  return *kept;
}

// Requests per second of the service, by action, store and instances, for the summary.
std::map<std::string, double>& throughput() {
  static std::map<std::string, double> results;
  return results;
}

enum class Action { GetList, ListFriendCodes, GamePage };

const char* action_name(Action action) {
  switch (action) {
    case Action::GetList:
      return "GetList";
    case Action::ListFriendCodes:
      return "ListFriendCodes";
    case Action::GamePage:
      return "GamePage";
  }
  return "";
}

void measure(benchmark::State& state, Action action, Store store, int instances) {
  BenchService& bench = service(store, instances);
  LoadRequest request;
  if (action == Action::GamePage) {
    request.page = bench.game_page;
  } else {
    request.body = action == Action::GetList ? bench.get_list_body : bench.list_codes_body;
  }
  // The ceiling answers the same bytes, of the same type.
  httplib::Client client("127.0.0.1", bench.port);
  const auto answer = send(client, request);
  const std::string reply = answer ? answer->body : std::string();
  const std::string content_type =
      answer ? answer->get_header_value("Content-Type") : std::string("application/json");
  std::vector<std::unique_ptr<FixedBodyServer>> ceiling;
  std::vector<int> ceiling_ports;
  for (int i = 0; i < instances; ++i) {
    ceiling.push_back(std::make_unique<FixedBodyServer>(reply, content_type));
    ceiling_ports.push_back(ceiling.back()->port);
  }
  LoadResult ours;
  LoadResult fixed;
  // A turn each to warm up (every event loop fills what it keeps), then the best of three
  // turns each, in turn, so that a burst of other work on the machine does not decide the ratio.
  run_load(ceiling_ports, request, bench.folder());
  run_load(bench.ports, request, bench.folder());
  for (auto _ : state) {
    for (int turn = 0; turn < 3; ++turn) {
      const LoadResult fixed_turn = run_load(ceiling_ports, request, bench.folder());
      const LoadResult ours_turn = run_load(bench.ports, request, bench.folder());
      if (fixed_turn.requests_per_second > fixed.requests_per_second) fixed = fixed_turn;
      if (ours_turn.requests_per_second > ours.requests_per_second) ours = ours_turn;
    }
  }
  state.counters["service_rps"] = ours.requests_per_second;
  state.counters["service_p99_us"] = ours.p99_microseconds;
  state.counters["fixed_rps"] = fixed.requests_per_second;
  state.counters["fixed_p99_us"] = fixed.p99_microseconds;
  state.counters["ratio"] = ours.requests_per_second / fixed.requests_per_second;
  state.counters["reply_bytes"] = static_cast<double>(reply.size());
  state.counters["failures"] = ours.failures + fixed.failures;
  throughput()[std::string(action_name(action)) +
               (store == Store::Postgres ? " Postgres " : " Sqlite ") + std::to_string(instances)] =
      ours.requests_per_second;
}

#define CODESWAP_SERVICE_BENCH(action, store, instances)                                   \
  BENCHMARK_CAPTURE(measure, action##_##store##_##instances, Action::action, Store::store, \
                    instances)                                                             \
      ->Iterations(1)                                                                      \
      ->UseRealTime()                                                                      \
      ->Unit(benchmark::kMillisecond)

CODESWAP_SERVICE_BENCH(GetList, Sqlite, 1);
CODESWAP_SERVICE_BENCH(GetList, Postgres, 1);
CODESWAP_SERVICE_BENCH(GetList, Postgres, 2);
CODESWAP_SERVICE_BENCH(ListFriendCodes, Sqlite, 1);
CODESWAP_SERVICE_BENCH(ListFriendCodes, Postgres, 1);
CODESWAP_SERVICE_BENCH(ListFriendCodes, Postgres, 2);
CODESWAP_SERVICE_BENCH(GamePage, Sqlite, 1);

void print_instance_scaling() {
  const auto& results = throughput();
  for (const std::string action : {"GetList", "ListFriendCodes"}) {
    const auto one = results.find(action + " Postgres 1");
    const auto two = results.find(action + " Postgres 2");
    if (one == results.end() || two == results.end() || one->second <= 0) continue;
    std::printf("%s on PostgreSQL: two instances serve %.2f times what one serves\n",
                action.c_str(), two->second / one->second);
  }
}

}  // namespace
}  // namespace codeswap

int main(int argc, char** argv) {
  signal(SIGPIPE, SIG_IGN);
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  codeswap::print_instance_scaling();
  benchmark::Shutdown();
  return 0;
}
