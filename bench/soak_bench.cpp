// A soak of codeswap-service on SQLite, from outside: for CODESWAP_SOAK_MINUTES minutes (25
// unless set), 200 validated players copy each other's codes (16 connections, a new copy nearly
// every time), read their lists (16 connections), post changed codes (4) and fetch the
// catalogue (2), all at once. Every 30 s it prints the process's RSS and open descriptors, the
// size of the store's -wal file, and per action the requests a second and the 99th percentile
// of the answer time. With CODESWAP_BEFORE_PROGRAM naming another build of the service, that
// build is soaked at the same time, on a store of its own, and its rows are printed beside
// (CODESWAP_SERVICE_PROGRAM names the build soaked as "after", else the one built with it).

#include <benchmark/benchmark.h>
#include <signal.h>
#include <stdlib.h>

#include <cstdio>
#include <filesystem>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "bench/bench_requests.h"
#include "bench/service_process.h"
#include "bench/wrk_load.h"

namespace codeswap {
namespace {

constexpr int kPlayers = 200;
constexpr int kSampleSeconds = 30;
const std::vector<int> kGames = {101, 102, 103, 106, 107, 108, 111, 112, 113, 116};

struct Action {
  const char* name;
  int connections;
};
constexpr Action kActions[] = {{"copy", 16}, {"list", 16}, {"post", 4}, {"getlist", 2}};

// Copies cycle through every copier, game and code before one comes again.
std::string copy_script(const std::vector<BenchPlayer>& players) {
  std::ostringstream lua;
  lua << "local copiers = {\n";
  for (const auto& p : players) {
    lua << "[["
        << bench_body("AddFriendCode", {{"email", p.email},
                                        {"pass", p.pass},
                                        {"keyadd", "0"},
                                        {"keyadded", "0"},
                                        {"reciprocal", "0"},
                                        {"a", write_digest(DigestSalts{}, p.email)}})
        << "]],\n";
  }
  lua << "}\nlocal games = {";
  for (const int game : kGames) lua << game << ",";
  lua << "}\nlocal codes = {\n";
  for (std::size_t g = 0; g < kGames.size(); ++g) {
    lua << "{";
    for (const auto& p : players) lua << p.code_ids[g] << ",";
    lua << "},\n";
  }
  lua << "}\n"
      << kWrkCounters
      << "request = function()\n"
      << "  n = n + 1\n"
      << "  local k = n * 2 + tid\n"
      << "  local copier = k % #copiers\n"
      << "  local game = math.floor(k / #copiers) % #games\n"
      << "  local code = codes[game + 1][math.floor(k / (#copiers * #games)) % #copiers + 1]\n"
      << "  return wrk.format(nil, nil, nil, copiers[copier + 1] .. \"&regal=\" .. games[game + 1]"
         " .. \"&added=\" .. code)\n"
      << "end\n";
  return lua.str();
}

struct Soaked {
  std::string label;
  std::unique_ptr<ServiceProcess> service;
  std::vector<BenchPlayer> players;
  WrkScript copies;
  std::vector<std::string> lists;
  std::vector<std::string> posts;
};

void soak(benchmark::State& state) {
  const char* minutes_text = getenv("CODESWAP_SOAK_MINUTES");
  const int minutes = minutes_text ? std::atoi(minutes_text) : 25;
  std::string pattern = (std::filesystem::temp_directory_path() / "codeswap-soak-XXXXXX");
  const std::filesystem::path folder = mkdtemp(pattern.data());

  std::vector<Soaked> runs;
  const char* program = getenv("CODESWAP_SERVICE_PROGRAM");  // else the one built beside it
  std::vector<std::pair<std::string, const char*>> builds = {
      {"after", program ? program : CODESWAP_SERVICE_PROGRAM}};
  if (const char* before = getenv("CODESWAP_BEFORE_PROGRAM"))
    builds.insert(builds.begin(), {"before", before});
  for (const auto& [label, program] : builds) {
    Soaked run;
    run.label = label;
    run.service = std::make_unique<ServiceProcess>(program, folder / label, "");
    run.service->start();
    run.players = run.service->players(kPlayers, kGames);
    run.copies = WrkScript{copy_script(run.players)};
    for (std::size_t i = 0; i < run.players.size(); ++i) {
      run.lists.push_back(list_body(&run.players[i], kGames[i % kGames.size()]));
      run.posts.push_back(post_key_body(run.players[i], kGames[i % kGames.size()], "S{n}"));
    }
    runs.push_back(std::move(run));
  }

  std::printf("%-6s %5s %8s %4s %8s", "build", "min", "rss_MiB", "fds", "wal_MB");
  for (const Action& action : kActions) std::printf(" %9s/s %7s_p99", action.name, action.name);
  std::printf("\n");
  for (auto _ : state) {
    for (int sample = 1; sample * kSampleSeconds <= minutes * 60; ++sample) {
      std::vector<std::unique_ptr<WrkLoad>> loads;
      for (auto& run : runs) {
        const int port = run.service->port;
        const auto script = [&](const char* name) { return folder / (run.label + name + ".lua"); };
        loads.push_back(std::make_unique<WrkLoad>(port, run.copies, kActions[0].connections,
                                                  kSampleSeconds, script("copy")));
        loads.push_back(std::make_unique<WrkLoad>(port, run.lists, kActions[1].connections,
                                                  kSampleSeconds, script("list")));
        loads.push_back(std::make_unique<WrkLoad>(port, run.posts, kActions[2].connections,
                                                  kSampleSeconds, script("post")));
        loads.push_back(std::make_unique<WrkLoad>(port, std::vector<std::string>{get_list_body()},
                                                  kActions[3].connections, kSampleSeconds,
                                                  script("getlist")));
      }
      std::vector<WrkResult> results;
      for (auto& load : loads) results.push_back(load->finish());
      for (std::size_t r = 0; r < runs.size(); ++r) {
        const ServiceProcess& service = *runs[r].service;
        std::printf("%-6s %5.1f %8.1f %4d %8.1f", runs[r].label.c_str(),
                    sample * kSampleSeconds / 60.0, service.rss_kib() / 1024.0,
                    service.descriptors(), service.wal_bytes() / 1e6);
        for (std::size_t a = 0; a < std::size(kActions); ++a) {
          const WrkResult& result = results[r * std::size(kActions) + a];
          std::printf(" %11.0f %8.2fms", result.requests_per_second, result.p99_ms);
          if (result.failures) std::printf("(%ld failed)", result.failures);
        }
        std::printf("\n");
      }
      std::fflush(stdout);
    }
  }
  for (auto& run : runs) run.service->stop();
  std::filesystem::remove_all(folder);
}

BENCHMARK(soak)->Iterations(1)->UseRealTime()->Unit(benchmark::kSecond);

}  // namespace
}  // namespace codeswap

int main(int argc, char** argv) {
  signal(SIGPIPE, SIG_IGN);
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
