#pragma once
// A codeswap-service process for the store benchmarks: started on a free loopback port with
// the demo catalogue, every post and mail limit lifted and no access log, on SQLite in a
// folder of its own or on a PostgreSQL database; stopped (SIGTERM) when it goes. Also makes
// validated players as the app does, and reads what the process holds (RSS, descriptors, the
// SQLite log's size).

#include <sys/types.h>

#include <cstdint>
#include <filesystem>
#include <string>
#include <utility>
#include <vector>

namespace codeswap {

using BenchPairs = std::vector<std::pair<std::string, std::string>>;

// A /work.php body: the head of `action`, then `pairs`.
std::string bench_body(const std::string& action, const BenchPairs& pairs);

// A validated player and the ids of the codes it posted, one per game asked for.
struct BenchPlayer {
  std::string email;
  std::string pass;
  std::vector<std::int64_t> code_ids;
};

class ServiceProcess {
 public:
  // `database_url` empty: SQLite in `folder` (created if missing, kept when the process goes).
  ServiceProcess(std::string program, std::filesystem::path folder, std::string database_url);
  ~ServiceProcess();
  ServiceProcess(const ServiceProcess&) = delete;
  ServiceProcess& operator=(const ServiceProcess&) = delete;

  void start();
  void stop();

  // POST /work.php; the reply's body, empty when there was none.
  std::string post(const std::string& body) const;
  // Registers the address, opens its link and fetches its pass.
  std::string validated_pass(const std::string& email) const;
  // `count` validated players (player0@bench.example, ...), each with a code in every game.
  std::vector<BenchPlayer> players(int count, const std::vector<int>& games) const;

  std::int64_t rss_kib() const;
  int descriptors() const;
  std::uintmax_t wal_bytes() const;  // 0 on PostgreSQL
  std::filesystem::path db_path() const { return folder_ / "codeswap.db"; }

  int port = 0;

 private:
  std::string program_;
  std::filesystem::path folder_;
  std::string database_url_;
  pid_t pid_ = -1;
};

}  // namespace codeswap
