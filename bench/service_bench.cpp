// The service against nginx serving the very bytes it sends: for each path below, wrk loads
// the service and then an nginx of the bench's own (4 workers, reuseport, files holding the
// service's reply, gzip_static for the compressed forms), three turns each in alternation, and
// the best turn of each counts. The servers share one set of cores (taskset) and wrk runs on
// others, so the two compete for the same machine. "ratio" is service / nginx requests per
// second; rows about the worst answer give service / nginx maximum latency instead (lower is
// better). The two-instance row alternates with its first instance alone ("scaling" is two
// instances' throughput over one's), and the summary at the end repeats that figure.
// PostgreSQL runs on a server of the bench's own, as in the tests.
//
// Beside the ratio, each row gives the CPU time each server spent per request served (every
// thread of the bench process, which runs the service, and nginx's workers), and
// "cpu_ratio", nginx's over the service's: on a machine shared with other work that figure
// moves far less than requests a second do. "busy" says how much of its cores each server
// used in its best turn.
//
// CODESWAP_BENCH_SERVER_CORES (default 0-3), CODESWAP_BENCH_SECOND_CORES (4-7, the second
// instance) and CODESWAP_BENCH_LOAD_CORES (8-14, wrk) choose the cores. nginx is asked with a
// GET where the service gets a POST: its static files answer nothing else directly (a POST
// costs it an internal redirect), so the ceiling is the cheapest request it serves.

#include <arpa/inet.h>
#include <benchmark/benchmark.h>
#include <httplib.h>
#include <netinet/in.h>
#include <sched.h>
#include <signal.h>
#include <stdlib.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <memory>
#include <nlohmann/json.hpp>
#include <set>
#include <sstream>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

#include "bench/mail_link.h"
#include "common/request_digest.h"
#include "service/clock.h"
#include "service/service_runtime.h"
#include "tests/service/postgres_server_fixture.h"

namespace codeswap {
namespace {

constexpr int kSecondsPerLoad = 2;
constexpr int kCodesInGame = 60;
// A game the demo catalogue gives no demo codes, so it holds exactly the codes posted here.
constexpr const char* kBenchGame = "105";
constexpr int kServerThreads = 4;  // event loops per instance, as nginx's workers

std::string cores(const char* variable, const char* fallback) {
  const char* value = std::getenv(variable);
  return value && *value ? value : fallback;
}
std::string server_cores() { return cores("CODESWAP_BENCH_SERVER_CORES", "0-3"); }
std::string second_cores() { return cores("CODESWAP_BENCH_SECOND_CORES", "4-7"); }
std::string load_cores() { return cores("CODESWAP_BENCH_LOAD_CORES", "8-14"); }

// "0-3,6" as a CPU set.
cpu_set_t cpu_set_of(const std::string& list) {
  cpu_set_t set;
  CPU_ZERO(&set);
  std::istringstream items(list);
  for (std::string item; std::getline(items, item, ',');) {
    const auto dash = item.find('-');
    const int first = std::atoi(item.substr(0, dash).c_str());
    const int last = dash == std::string::npos ? first : std::atoi(item.substr(dash + 1).c_str());
    for (int cpu = first; cpu <= last; ++cpu) CPU_SET(cpu, &set);
  }
  return set;
}

// Threads started by the calling thread from now on run on these cores too.
void run_on(const std::string& list) {
  const cpu_set_t set = cpu_set_of(list);
  sched_setaffinity(0, sizeof set, &set);
}

std::filesystem::path new_folder() {
  std::string pattern = (std::filesystem::temp_directory_path() / "codeswap-bench-XXXXXX");
  std::filesystem::path folder = mkdtemp(pattern.data());
  // nginx's workers run as nobody when the bench runs as root.
  std::filesystem::permissions(
      folder, std::filesystem::perms::owner_all | std::filesystem::perms::group_read |
                  std::filesystem::perms::group_exec | std::filesystem::perms::others_read |
                  std::filesystem::perms::others_exec);
  return folder;
}

void write_file(const std::filesystem::path& path, const std::string& bytes) {
  std::ofstream out(path, std::ios::binary);
  out << bytes;
}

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

std::filesystem::path demo_catalogue() {
  return std::filesystem::path(__FILE__).parent_path().parent_path() / "service" / "demo" /
         "catalogue.json";
}

// The demo catalogue followed by games up to `entries` rows in all, without demo codes.
std::string catalogue_text(int entries) {
  std::ifstream in(demo_catalogue());
  nlohmann::json catalogue = nlohmann::json::parse(in);
  auto& rows = catalogue["entries"];
  std::set<int> taken;
  for (const auto& row : rows) taken.insert(row["id"].get<int>());
  for (int id = 1; static_cast<int>(rows.size()) < entries; ++id) {
    if (taken.count(id)) continue;
    rows.push_back({{"id", id},
                    {"name", "Lantern Valley Chronicles, chapter " + std::to_string(id)},
                    {"kind", "Friend"},
                    {"url", "https://lanternvalley.example.com/chapter/" + std::to_string(id)},
                    {"noreciprocal", "0"},
                    {"nouniversal", "0"}});
  }
  return catalogue.dump(1);
}

enum class Store { Sqlite, Postgres };

// A service with a catalogue of `entries` rows (the demo catalogue at least) and one game
// holding kCodesInGame codes, plus a validated player whose view of that game is measured; on
// PostgreSQL, as many instances as asked for on the one database, the second on cores of its
// own.
class BenchService {
 public:
  BenchService(Store store, int instances, int entries) : folder_(new_folder()) {
    ServiceConfig config;
    config.data_dir = (folder_ / "data").string();
    if (store == Store::Postgres) {
      config.database_url = PostgresTestServer::instance().new_database();
    }
    config.catalogue_file = (folder_ / "catalogue.json").string();
    write_file(config.catalogue_file, catalogue_text(entries));
    config.access_log = false;
    config.threads = kServerThreads;
    config.mail_limit_per_client = 0;
    config.mail_limit_per_network = 0;
    config.post_limit_per_client = 0;
    config.post_limit_per_network = 0;
    // All of wrk's connections come from one address.
    config.max_connections_per_client = 4096;
    for (int i = 0; i < instances; ++i) {
      runtimes_.push_back(std::make_unique<ServiceRuntime>(config, clock_, nullptr));
      ports.push_back(runtimes_.back()->bind("127.0.0.1", 0));
      threads_.emplace_back([runtime = runtimes_.back().get(), i] {
        run_on(i == 0 ? server_cores() : second_cores());
        runtime->run();
      });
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

 private:
  std::string validate(const std::string& email, const std::string& outbox) {
    auto pairs = head("CheckEmail");
    pairs.insert(pairs.end(), {{"email", email}, {"a", read_digest(DigestSalts{}, email)}});
    const std::string body = body_of(pairs);
    post(port, body);
    follow_mail_link(port, outbox, email);
    const std::string reply = post(port, body);
    const auto start = reply.find("\"codi\":\"") + 8;
    return reply.substr(start, reply.find('"', start) - start);
  }

  ManualClock clock_;
  std::filesystem::path folder_;
  std::vector<std::unique_ptr<ServiceRuntime>> runtimes_;
  std::vector<std::thread> threads_;
};

// One request of a load: a POST of `body` to /work.php, or a GET of `page` when it is set,
// asking for `encoding` ("" for none).
struct LoadRequest {
  std::string body;
  std::string page;
  std::string encoding;
};

// The same request as a GET of the same path, for nginx.
LoadRequest as_get(LoadRequest request) {
  if (request.page.empty()) request.page = "/work.php";
  return request;
}

httplib::Result send(int port, const LoadRequest& request) {
  httplib::Client client("127.0.0.1", port);
  client.set_decompress(false);
  httplib::Headers headers;
  if (!request.encoding.empty()) headers.emplace("Accept-Encoding", request.encoding);
  if (!request.page.empty()) return client.Get(request.page.c_str(), headers);
  return client.Post("/work.php", headers, request.body, "application/x-www-form-urlencoded");
}

// Debian's nginx, unprivileged, answering every GET and POST with one file: exactly the bytes
// the service sent, with the same type and the same extra header fields, and the file's gzip
// form through gzip_static when the service sent one. A brotli reply is served as the file it
// is, labelled as the service labels it (nginx-light has no brotli module).
class NginxServer {
 public:
  NginxServer(const httplib::Response& reply, const LoadRequest& request) : folder_(new_folder()) {
    const auto encoding = reply.get_header_value("Content-Encoding");
    std::filesystem::create_directory(folder_ / "files");
    write_file(folder_ / "files" / "reply", reply.body);
    if (encoding == "gzip") {
      // gzip_static serves reply.gz to a client that asks; the plain file must be there too.
      std::filesystem::rename(folder_ / "files" / "reply", folder_ / "files" / "reply.gz");
      write_file(folder_ / "files" / "reply", "plain form not measured");
    }
    std::filesystem::permissions(folder_ / "files", std::filesystem::perms::all);
    port = free_port();
    std::ostringstream config;
    const std::string dir = folder_.string();
    config << "daemon off;\nworker_processes " << kServerThreads << ";\npid " << dir
           << "/nginx.pid;\nerror_log " << dir << "/error.log;\n"
           << "events { worker_connections 8192; }\n"
           << "http {\n  access_log off;\n  types {}\n  default_type \""
           << reply.get_header_value("Content-Type") << "\";\n"
           << "  keepalive_requests 100000000;\n  etag on;\n"
           // nginx at its best on files: no open or stat per request, the kernel copies.
           << "  sendfile on;\n  tcp_nopush on;\n  open_file_cache max=16 inactive=600s;\n  "
              "open_file_cache_valid 600s;\n";
    for (const char* temp : {"client_body", "proxy", "fastcgi", "uwsgi", "scgi"}) {
      config << "  " << temp << "_temp_path " << dir << "/" << temp << ";\n";
    }
    config << "  server {\n    listen 127.0.0.1:" << port << " reuseport;\n    root " << dir
           << "/files;\n    location / {\n      try_files /reply =404;\n";
    if (encoding == "gzip") config << "      gzip_static on;\n      gzip_vary on;\n";
    if (encoding == "br") config << "      add_header Content-Encoding br always;\n";
    for (const char* field : {"Content-Security-Policy", "X-Content-Type-Options",
                              "Referrer-Policy", "Cache-Control", "Vary"}) {
      if (encoding == "gzip" && std::string(field) == "Vary") continue;
      if (reply.has_header(field)) {
        config << "      add_header " << field << " \"" << reply.get_header_value(field)
               << "\" always;\n";
      }
    }
    config << "    }\n  }\n}\n";
    write_file(folder_ / "nginx.conf", config.str());

    pid_ = fork();
    if (pid_ == 0) {
      const std::string cores = server_cores();
      const std::string conf = (folder_ / "nginx.conf").string();
      const std::string log = (folder_ / "error.log").string();
      execlp("taskset", "taskset", "-c", cores.c_str(), "nginx", "-p", dir.c_str(), "-c",
             conf.c_str(), "-e", log.c_str(), static_cast<char*>(nullptr));
      _exit(127);
    }
    for (int tries = 0; tries < 500; ++tries) {
      httplib::Client client("127.0.0.1", port);
      if (client.Get("/")) break;
      std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    // The ceiling is only fair if it sends what the service sends.
    const auto served = send(port, as_get(request));
    if (!served || served->body != reply.body ||
        served->get_header_value("Content-Encoding") != encoding) {
      throw std::runtime_error("nginx does not send the service's bytes; see " + dir);
    }
  }
  ~NginxServer() {
    if (pid_ > 0) {
      kill(pid_, SIGTERM);
      waitpid(pid_, nullptr, 0);
    }
    std::filesystem::remove_all(folder_);
  }
  NginxServer(const NginxServer&) = delete;
  NginxServer& operator=(const NginxServer&) = delete;

  int port = 0;
  pid_t pid() const { return pid_; }

 private:
  // A port nothing listens on now; nginx binds it a moment later.
  static int free_port() {
    const int probe = socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t length = sizeof address;
    bind(probe, reinterpret_cast<sockaddr*>(&address), sizeof address);
    getsockname(probe, reinterpret_cast<sockaddr*>(&address), &length);
    close(probe);
    return ntohs(address.sin_port);
  }

  std::filesystem::path folder_;
  pid_t pid_ = -1;
};

struct LoadResult {
  double requests_per_second = 0;
  double p99_microseconds = 0;
  double max_microseconds = 0;
  long failures = 0;
  double requests = 0;
  double cpu_seconds = 0;  // the server's, while it served them
};

// CPU seconds process `pid` has used, all its threads, user and system.
double cpu_seconds_of(pid_t pid) {
  std::ifstream in("/proc/" + std::to_string(pid) + "/stat");
  const std::string stat((std::istreambuf_iterator<char>(in)), {});
  const auto end_of_name = stat.rfind(')');
  if (end_of_name == std::string::npos) return 0;
  std::istringstream fields(stat.substr(end_of_name + 2));
  std::string field;
  // After the name: state, then fields 4 to 13, then utime and stime.
  for (int i = 3; i <= 13; ++i) fields >> field;
  double user = 0, system = 0;
  fields >> user >> system;
  return (user + system) / static_cast<double>(sysconf(_SC_CLK_TCK));
}

// CPU seconds of `parent` and its children (nginx's master and workers).
double cpu_seconds_with_children(pid_t parent) {
  double seconds = cpu_seconds_of(parent);
  for (const auto& entry : std::filesystem::directory_iterator("/proc")) {
    const std::string name = entry.path().filename().string();
    if (name.empty() || !std::isdigit(static_cast<unsigned char>(name[0]))) continue;
    std::ifstream in(entry.path() / "stat");
    const std::string stat((std::istreambuf_iterator<char>(in)), {});
    const auto end_of_name = stat.rfind(')');
    if (end_of_name == std::string::npos) continue;
    std::istringstream fields(stat.substr(end_of_name + 2));
    std::string state;
    pid_t ppid = 0;
    fields >> state >> ppid;
    if (ppid == parent) seconds += cpu_seconds_of(std::atoi(name.c_str()));
  }
  return seconds;
}

// wrk's latencies ("1.23ms", "850.00us", "1.01s") in microseconds.
double microseconds_of(const std::string& text) {
  const double value = std::atof(text.c_str());
  if (text.ends_with("us")) return value;
  if (text.ends_with("ms")) return value * 1e3;
  if (text.ends_with("m")) return value * 60e6;
  if (text.ends_with("s")) return value * 1e6;
  return value;
}

// One wrk per port, all at once, each with `connections`, on the load cores. `cpu_seconds`
// reads the server's CPU time.
LoadResult run_load(const std::vector<int>& ports, const LoadRequest& request, int connections,
                    const std::filesystem::path& folder,
                    const std::function<double()>& cpu_seconds) {
  const std::filesystem::path script = folder / "post.lua";
  if (request.page.empty()) {
    std::ofstream lua(script);
    lua << "wrk.method = \"POST\"\n"
        << "wrk.headers[\"Content-Type\"] = \"application/x-www-form-urlencoded\"\n"
        << "wrk.body = \"" << request.body << "\"\n";
  }
  std::string options = request.page.empty() ? " -s " + script.string() : "";
  if (!request.encoding.empty()) options += " -H 'Accept-Encoding: " + request.encoding + "'";
  const std::string path = request.page.empty() ? "/work.php" : request.page;
  const int threads = std::min(4, connections);
  std::vector<FILE*> runs;
  for (const int port : ports) {
    const std::string command =
        "taskset -c " + load_cores() + " wrk --latency -t" + std::to_string(threads) + " -c" +
        std::to_string(connections) + " -d" + std::to_string(kSecondsPerLoad) + "s --timeout 10s" +
        options + " http://127.0.0.1:" + std::to_string(port) + path + " 2>&1";
    runs.push_back(popen(command.c_str(), "r"));
  }
  const double cpu_before = cpu_seconds();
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
      if (line.find(" requests in ") != std::string::npos) {
        // "  123456 requests in 2.00s, 1.23GB read"
        result.requests += std::atof(first.c_str());
      } else if (first == "Requests/sec:") {
        double rps = 0;
        words >> rps;
        result.requests_per_second += rps;
      } else if (first == "99%") {
        std::string latency;
        words >> latency;
        result.p99_microseconds = std::max(result.p99_microseconds, microseconds_of(latency));
      } else if (first == "Latency" && result.max_microseconds == 0) {
        // "Latency  avg  stdev  max  +/- stdev"
        std::string average, deviation, most;
        words >> average >> deviation >> most;
        result.max_microseconds = std::max(result.max_microseconds, microseconds_of(most));
      } else if (first == "Non-2xx" || first == "Socket") {
        // "Non-2xx or 3xx responses: N" and "Socket errors: connect A, read B, write C, timeout D"
        for (std::string word; words >> word;) {
          result.failures += std::atol(word.c_str());
        }
      }
    }
  }
  result.cpu_seconds = cpu_seconds() - cpu_before;
  return result;
}

BenchService& service(Store store, int instances, int entries) {
  static std::map<std::tuple<Store, int, int>, std::unique_ptr<BenchService>> services;
  auto& kept = services[{store, instances, entries}];
  if (!kept) kept = std::make_unique<BenchService>(store, instances, entries);
  return *kept;
}

// Requests per second of the service by row name, for the summary.
std::map<std::string, double>& throughput() {
  static std::map<std::string, double> results;
  return results;
}

enum class Path { Catalogue, GamePage, GetList, ListFriendCodes };
enum class Measure { Throughput, WorstAnswer };

struct Row {
  const char* name = "";
  Path path = Path::Catalogue;
  Store store = Store::Sqlite;
  int instances = 1;
  int entries = 41;  // the demo catalogue
  int connections = 16;
  const char* encoding = "";  // asked for in Accept-Encoding
  Measure measure = Measure::Throughput;
};

LoadRequest request_of(const Row& row, const BenchService& bench) {
  LoadRequest request;
  request.encoding = row.encoding;
  switch (row.path) {
    case Path::Catalogue:
      request.page = "/";
      break;
    case Path::GamePage:
      request.page = std::string("/games/") + kBenchGame;
      break;
    case Path::GetList:
      request.body = bench.get_list_body;
      break;
    case Path::ListFriendCodes:
      request.body = bench.list_codes_body;
      break;
  }
  return request;
}

bool better(const LoadResult& turn, const LoadResult& best, Measure measure) {
  if (best.requests_per_second == 0) return true;
  return measure == Measure::WorstAnswer ? turn.max_microseconds < best.max_microseconds
                                         : turn.requests_per_second > best.requests_per_second;
}

void measure(benchmark::State& state, const Row& row) {
  BenchService& bench = service(row.store, row.instances, row.entries);
  const LoadRequest request = request_of(row, bench);
  const auto answer = send(bench.port, request);
  if (!answer || answer->status != 200) {
    state.SkipWithError("the service did not answer");
    return;
  }
  // The two-instance rows compare with their first instance alone, in alternation as well,
  // not with nginx.
  std::unique_ptr<NginxServer> nginx;
  if (row.instances == 1) nginx = std::make_unique<NginxServer>(*answer, request);
  LoadResult ours;
  LoadResult ceiling;
  // The lowest CPU time per request of the three turns.
  double our_cpu = 0;
  double ceiling_cpu = 0;
  const auto service_cpu = [] { return cpu_seconds_of(getpid()); };
  const auto nginx_cpu = [&] { return cpu_seconds_with_children(nginx->pid()); };
  const auto turn = [&](LoadResult& best, double& best_cpu, const std::vector<int>& ports,
                        const LoadRequest& sent, const std::function<double()>& cpu) {
    const LoadResult result = run_load(ports, sent, row.connections, bench.folder(), cpu);
    if (better(result, best, row.measure)) best = result;
    if (result.requests > 0) {
      const double per_request = result.cpu_seconds / result.requests;
      if (best_cpu == 0 || per_request < best_cpu) best_cpu = per_request;
    }
  };
  // A turn each to warm up (every event loop fills what it keeps), then three turns each in
  // alternation, so that a burst of other work on the machine does not decide the ratio.
  if (nginx) run_load({nginx->port}, as_get(request), row.connections, bench.folder(), nginx_cpu);
  run_load(bench.ports, request, row.connections, bench.folder(), service_cpu);
  LoadResult alone;
  double alone_cpu = 0;
  for (auto _ : state) {
    for (int i = 0; i < 3; ++i) {
      if (nginx) turn(ceiling, ceiling_cpu, {nginx->port}, as_get(request), nginx_cpu);
      if (row.instances > 1) turn(alone, alone_cpu, {bench.ports.front()}, request, service_cpu);
      turn(ours, our_cpu, bench.ports, request, service_cpu);
    }
  }
  state.counters["service_cpu_us"] = our_cpu * 1e6;
  // How much of its cores the best turn kept busy: well below 1, the load did not saturate the
  // server (wrk, or other work on the machine, held it back).
  const auto busy = [](const LoadResult& result, int cores) {
    return result.cpu_seconds / (kSecondsPerLoad * static_cast<double>(cores));
  };
  const cpu_set_t first = cpu_set_of(server_cores());
  const cpu_set_t second = cpu_set_of(second_cores());
  const int cores = CPU_COUNT(&first) + (row.instances > 1 ? CPU_COUNT(&second) : 0);
  state.counters["service_busy"] = busy(ours, cores);
  state.counters["service_rps"] = ours.requests_per_second;
  state.counters["service_p99_us"] = ours.p99_microseconds;
  state.counters["service_max_us"] = ours.max_microseconds;
  state.counters["reply_bytes"] = static_cast<double>(answer->body.size());
  state.counters["failures"] = ours.failures + ceiling.failures;
  if (nginx) {
    state.counters["nginx_rps"] = ceiling.requests_per_second;
    state.counters["nginx_p99_us"] = ceiling.p99_microseconds;
    state.counters["nginx_max_us"] = ceiling.max_microseconds;
    state.counters["nginx_cpu_us"] = ceiling_cpu * 1e6;
    state.counters["nginx_busy"] = busy(ceiling, CPU_COUNT(&first));
    if (our_cpu > 0) state.counters["cpu_ratio"] = ceiling_cpu / our_cpu;
    state.counters["ratio"] = row.measure == Measure::WorstAnswer
                                  ? ours.max_microseconds / ceiling.max_microseconds
                                  : ours.requests_per_second / ceiling.requests_per_second;
  }
  if (row.instances > 1 && alone.requests_per_second > 0) {
    state.counters["one_instance_rps"] = alone.requests_per_second;
    state.counters["one_instance_cpu_us"] = alone_cpu * 1e6;
    state.counters["one_instance_busy"] = busy(alone, CPU_COUNT(&first));
    state.counters["scaling"] = ours.requests_per_second / alone.requests_per_second;
    throughput()[std::string(row.name) + " alone"] = alone.requests_per_second;
  }
  throughput()[row.name] = ours.requests_per_second;
}

#define CODESWAP_SERVICE_BENCH(row_name, ...)                               \
  BENCHMARK_CAPTURE(measure, row_name, Row{.name = #row_name, __VA_ARGS__}) \
      ->Iterations(1)                                                       \
      ->UseRealTime()                                                       \
      ->Unit(benchmark::kMillisecond)

CODESWAP_SERVICE_BENCH(CataloguePage, .path = Path::Catalogue);
CODESWAP_SERVICE_BENCH(CataloguePage_10000, .path = Path::Catalogue, .entries = 10'000);
CODESWAP_SERVICE_BENCH(GamePage, .path = Path::GamePage);
CODESWAP_SERVICE_BENCH(GetList_1000, .path = Path::GetList, .entries = 1'000);
CODESWAP_SERVICE_BENCH(ListFriendCodes_256, .path = Path::ListFriendCodes, .connections = 256);
CODESWAP_SERVICE_BENCH(ListFriendCodes_1000_worst, .path = Path::ListFriendCodes,
                       .connections = 1'000, .measure = Measure::WorstAnswer);
CODESWAP_SERVICE_BENCH(CataloguePage_1000_gzip, .path = Path::Catalogue, .entries = 1'000,
                       .encoding = "gzip");
CODESWAP_SERVICE_BENCH(CataloguePage_1000_br, .path = Path::Catalogue, .entries = 1'000,
                       .encoding = "br");
CODESWAP_SERVICE_BENCH(GetList_1000_gzip, .path = Path::GetList, .entries = 1'000,
                       .encoding = "gzip");
CODESWAP_SERVICE_BENCH(GetList_1000_br, .path = Path::GetList, .entries = 1'000, .encoding = "br");
CODESWAP_SERVICE_BENCH(GetList_Postgres_1, .path = Path::GetList, .store = Store::Postgres);
CODESWAP_SERVICE_BENCH(GetList_Postgres_2, .path = Path::GetList, .store = Store::Postgres,
                       .instances = 2);

void print_instance_scaling() {
  const auto& results = throughput();
  const auto two = results.find("GetList_Postgres_2");
  const auto alone = results.find("GetList_Postgres_2 alone");
  if (two == results.end() || alone == results.end() || alone->second <= 0) return;
  std::printf("GetList on PostgreSQL: two instances serve %.2f times what the first serves alone\n",
              two->second / alone->second);
}

}  // namespace
}  // namespace codeswap

int main(int argc, char** argv) {
  signal(SIGPIPE, SIG_IGN);
  // The service, its store and nginx share these cores; wrk gets others.
  codeswap::run_on(codeswap::server_cores());
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  codeswap::print_instance_scaling();
  benchmark::Shutdown();
  return 0;
}
