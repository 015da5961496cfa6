// The store under writes, measured from outside against codeswap-service processes on loopback
// with wrk, 16 connections per load: PostYourKey changing a code each time on SQLite and on
// PostgreSQL; ListFriendCodes answered while those writes go on (SQLite); and a registered
// player's ListFriendCodes against an unregistered one's while a copy arrives every 20 ms, with
// 1,000 and 300,000 rows of copies. With CODESWAP_BEFORE_PROGRAM naming another build of the
// service, each row runs on both, side by side in the same run, and the summary gives the
// ratios.

#include <benchmark/benchmark.h>
#include <httplib.h>
#include <signal.h>
#include <sqlite3.h>
#include <stdlib.h>

#include <atomic>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "bench/bench_requests.h"
#include "bench/service_process.h"
#include "bench/wrk_load.h"
#include "tests/service/postgres_server_fixture.h"

namespace codeswap {
namespace {

constexpr int kConnections = 16;
constexpr int kSeconds = 5;
constexpr int kListGame = 101;
constexpr int kWriters = 16;  // players posting, one per connection

enum class Build { After, Before };
enum class Engine { Sqlite, Postgres };

const char* program(Build build) {
  if (build == Build::Before) return getenv("CODESWAP_BEFORE_PROGRAM");
  return CODESWAP_SERVICE_PROGRAM;
}

std::filesystem::path scratch() {
  static const std::filesystem::path folder = [] {
    std::string pattern = (std::filesystem::temp_directory_path() / "codeswap-store-XXXXXX");
    return std::filesystem::path(mkdtemp(pattern.data()));
  }();
  return folder;
}

std::unique_ptr<ServiceProcess> start_service(Build build, Engine engine, const std::string& name) {
  const auto folder = scratch() / name;
  std::filesystem::remove_all(folder);
  auto service = std::make_unique<ServiceProcess>(
      program(build), folder,
      engine == Engine::Postgres ? PostgresTestServer::instance().new_database() : "");
  service->start();
  return service;
}

std::vector<std::string> changing_posts(const std::vector<BenchPlayer>& players) {
  std::vector<std::string> bodies;
  for (const auto& player : players) bodies.push_back(post_key_body(player, kListGame, "K{n}"));
  return bodies;
}

std::map<std::string, double>& summary() {
  static std::map<std::string, double> figures;
  return figures;
}

void record(benchmark::State& state, Build build, const std::string& row,
            const std::map<std::string, double>& figures) {
  for (const auto& [name, value] : figures) {
    state.counters[name] = value;
    summary()[row + " " + name + (build == Build::Before ? " before" : " after")] = value;
  }
}

void writes(benchmark::State& state, Build build, Engine engine) {
  if (!program(build)) return state.SkipWithError("CODESWAP_BEFORE_PROGRAM is not set");
  const std::string row = engine == Engine::Sqlite ? "writes sqlite" : "writes postgres";
  auto service = start_service(build, engine, row);
  const auto players = service->players(kWriters, {kListGame});
  WrkResult result;
  for (auto _ : state) {
    result = WrkLoad(service->port, changing_posts(players), kConnections, kSeconds,
                     scratch() / "writes.lua")
                 .finish();
  }
  record(state, build, row,
         {{"writes_per_s", result.requests_per_second},
          {"p99_ms", result.p99_ms},
          {"failures", static_cast<double>(result.failures)}});
}

void reads_during_writes(benchmark::State& state, Build build) {
  if (!program(build)) return state.SkipWithError("CODESWAP_BEFORE_PROGRAM is not set");
  auto service = start_service(build, Engine::Sqlite, "reads during writes");
  const auto players = service->players(kWriters, {kListGame});
  WrkResult reads;
  WrkResult writes;
  for (auto _ : state) {
    WrkLoad writing(service->port, changing_posts(players), kConnections, kSeconds,
                    scratch() / "writing.lua");
    WrkLoad reading(service->port, std::vector<std::string>{list_body(&players.back(), kListGame)},
                    kConnections, kSeconds, scratch() / "reading.lua");
    reads = reading.finish();
    writes = writing.finish();
  }
  record(state, build, "reads during writes",
         {{"read_per_s", reads.requests_per_second},
          {"read_p99_ms", reads.p99_ms},
          {"writes_per_s", writes.requests_per_second},
          {"write_p99_ms", writes.p99_ms},
          {"failures", static_cast<double>(reads.failures + writes.failures)}});
}

// Adds rows of copies straight into the stopped service's file, by copiers that do not list.
void seed_copies(const std::filesystem::path& db, int rows,
                 const std::vector<BenchPlayer>& players) {
  sqlite3* handle = nullptr;
  sqlite3_open(db.c_str(), &handle);
  sqlite3_exec(handle, "BEGIN", nullptr, nullptr, nullptr);
  sqlite3_stmt* insert = nullptr;
  sqlite3_prepare_v2(
      handle, "INSERT OR IGNORE INTO copies (copier_id, code_id, copied_at) VALUES (?1, ?2, 0)", -1,
      &insert, nullptr);
  for (int i = 0; i < rows; ++i) {
    sqlite3_bind_int64(insert, 1, 1000000 + i);
    sqlite3_bind_int64(insert, 2, players[i % players.size()].code_ids[0]);
    sqlite3_step(insert);
    sqlite3_reset(insert);
  }
  sqlite3_finalize(insert);
  sqlite3_exec(handle, "COMMIT", nullptr, nullptr, nullptr);
  sqlite3_close(handle);
}

void list_while_copying(benchmark::State& state, Build build, int copies) {
  if (!program(build)) return state.SkipWithError("CODESWAP_BEFORE_PROGRAM is not set");
  const std::string row = "lists with " + std::to_string(copies) + " copies";
  auto service = start_service(build, Engine::Sqlite, row);
  const auto players = service->players(64, {kListGame});
  service->stop();
  seed_copies(service->db_path(), copies, players);
  service->start();

  std::atomic<bool> copying{true};
  std::thread copier([&] {
    httplib::Client client("127.0.0.1", service->port);
    for (std::size_t n = 0; copying; ++n) {
      const auto& who = players[n % players.size()];
      const auto& whose = players[(n / players.size() + 1 + n) % players.size()];
      client.Post("/work.php", copy_body(who, kListGame, who.code_ids[0], whose.code_ids[0]),
                  "application/x-www-form-urlencoded");
      std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
  });
  WrkResult registered;
  WrkResult unregistered;
  for (auto _ : state) {
    // In turn, twice, the best of each: a burst of other work on the machine does not decide.
    for (int turn = 0; turn < 2; ++turn) {
      const WrkResult r =
          WrkLoad(service->port, std::vector<std::string>{list_body(&players[0], kListGame)},
                  kConnections, kSeconds, scratch() / "registered.lua")
              .finish();
      const WrkResult u =
          WrkLoad(service->port, std::vector<std::string>{list_body(nullptr, kListGame)},
                  kConnections, kSeconds, scratch() / "unregistered.lua")
              .finish();
      if (r.requests_per_second > registered.requests_per_second) registered = r;
      if (u.requests_per_second > unregistered.requests_per_second) unregistered = u;
    }
  }
  copying = false;
  copier.join();
  record(state, build, row,
         {{"registered_per_s", registered.requests_per_second},
          {"unregistered_per_s", unregistered.requests_per_second},
          {"ratio", registered.requests_per_second / unregistered.requests_per_second},
          {"registered_p99_ms", registered.p99_ms},
          {"failures", static_cast<double>(registered.failures + unregistered.failures)}});
}

#define STORE_BENCH(name, function, ...)                                   \
  BENCHMARK_CAPTURE(function, name##_before, Build::Before, ##__VA_ARGS__) \
      ->Iterations(1)                                                      \
      ->UseRealTime()                                                      \
      ->Unit(benchmark::kSecond);                                          \
  BENCHMARK_CAPTURE(function, name##_after, Build::After, ##__VA_ARGS__)   \
      ->Iterations(1)                                                      \
      ->UseRealTime()                                                      \
      ->Unit(benchmark::kSecond)

STORE_BENCH(Sqlite, writes, Engine::Sqlite);
STORE_BENCH(Postgres, writes, Engine::Postgres);
STORE_BENCH(Sqlite, reads_during_writes);
STORE_BENCH(Copies1000, list_while_copying, 1000);
STORE_BENCH(Copies300000, list_while_copying, 300000);

void print_summary() {
  const auto& figures = summary();
  for (const auto& [name, after] : figures) {
    if (!name.ends_with(" after")) continue;
    const std::string stem = name.substr(0, name.size() - 6);
    const auto before = figures.find(stem + " before");
    if (before == figures.end()) {
      std::printf("%-50s %12.2f\n", stem.c_str(), after);
    } else {
      std::printf("%-50s %12.2f before %12.2f after (%.2fx)\n", stem.c_str(), before->second, after,
                  before->second != 0 ? after / before->second : 0.0);
    }
  }
}

}  // namespace
}  // namespace codeswap

int main(int argc, char** argv) {
  signal(SIGPIPE, SIG_IGN);
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  codeswap::print_summary();
  benchmark::Shutdown();
  std::filesystem::remove_all(codeswap::scratch());
  return 0;
}
