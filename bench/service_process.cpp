#include "bench/service_process.h"

#include <httplib.h>
#include <netinet/in.h>
#include <signal.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <fstream>
#include <stdexcept>
#include <thread>

#include "bench/mail_link.h"
#include "common/request_digest.h"

namespace codeswap {

namespace {

int free_port() {
  const int fd = ::socket(AF_INET, SOCK_STREAM, 0);
  sockaddr_in address{};
  address.sin_family = AF_INET;
  address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  ::bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof address);
  socklen_t size = sizeof address;
  ::getsockname(fd, reinterpret_cast<sockaddr*>(&address), &size);
  ::close(fd);
  return ntohs(address.sin_port);
}

std::string demo_catalogue() {
  return (std::filesystem::path(__FILE__).parent_path().parent_path() / "service" / "demo" /
          "catalogue.json")
      .string();
}

}  // namespace

std::string bench_body(const std::string& action, const BenchPairs& pairs) {
  std::string body = "Action=" + action + "&s=" + action_digest(DigestSalts{}, action) +
                     "&android=1&ios=0&winphone=0";
  for (const auto& [name, value] : pairs) body += "&" + name + "=" + value;
  return body;
}

ServiceProcess::ServiceProcess(std::string program, std::filesystem::path folder,
                               std::string database_url)
    : program_(std::move(program)),
      folder_(std::move(folder)),
      database_url_(std::move(database_url)) {
  std::filesystem::create_directories(folder_);
}

ServiceProcess::~ServiceProcess() { stop(); }

void ServiceProcess::start() {
  port = free_port();
  std::vector<std::string> args = {
      program_,         "--listen",       "127.0.0.1:" + std::to_string(port),
      "--data-dir",     folder_.string(), "--catalogue",
      demo_catalogue(), "--quiet"};
  if (!database_url_.empty()) args.insert(args.end(), {"--database-url", database_url_});
  for (const char* limit :
       {"--mail-limit-client", "--mail-limit-network", "--mail-limit-address",
        "--post-limit-address", "--post-limit-client", "--post-limit-network"}) {
    args.insert(args.end(), {limit, "0"});
  }
  pid_ = ::fork();
  if (pid_ == 0) {
    std::vector<char*> argv;
    for (auto& arg : args) argv.push_back(arg.data());
    argv.push_back(nullptr);
    ::execv(argv[0], argv.data());
    ::_exit(127);
  }
  httplib::Client client("127.0.0.1", port);
  for (int tries = 0; tries < 600; ++tries) {
    const auto health = client.Get("/health");
    if (health && health->status == 200) return;
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
  }
  throw std::runtime_error(program_ + " did not start");
}

void ServiceProcess::stop() {
  if (pid_ <= 0) return;
  ::kill(pid_, SIGTERM);
  int status = 0;
  ::waitpid(pid_, &status, 0);
  pid_ = -1;
}

std::string ServiceProcess::post(const std::string& body) const {
  httplib::Client client("127.0.0.1", port);
  const auto result = client.Post("/work.php", body, "application/x-www-form-urlencoded");
  return result ? result->body : std::string();
}

std::string ServiceProcess::validated_pass(const std::string& email) const {
  const std::string ask =
      bench_body("CheckEmail", {{"email", email}, {"a", read_digest(DigestSalts{}, email)}});
  post(ask);
  follow_mail_link(port, folder_ / "outbox", email);
  const std::string reply = post(ask);
  const auto start = reply.find("\"codi\":\"") + 8;
  return reply.substr(start, reply.find('"', start) - start);
}

std::vector<BenchPlayer> ServiceProcess::players(int count, const std::vector<int>& games) const {
  std::vector<BenchPlayer> players;
  for (int i = 0; i < count; ++i) {
    BenchPlayer player;
    player.email = "player" + std::to_string(i) + "@bench.example";
    player.pass = validated_pass(player.email);
    for (const int game : games) {
      const std::string reply = post(
          bench_body("PostYourKey", {{"email", player.email},
                                     {"pass", player.pass},
                                     {"regal", std::to_string(game)},
                                     {"key", "P" + std::to_string(i) + "G" + std::to_string(game)},
                                     {"repost", "0"},
                                     {"a", write_digest(DigestSalts{}, player.email)}}));
      const auto at = reply.find("\"id_codeadded\":");
      player.code_ids.push_back(at == std::string::npos ? 0 : std::atoll(reply.c_str() + at + 15));
    }
    players.push_back(std::move(player));
  }
  return players;
}

std::int64_t ServiceProcess::rss_kib() const {
  std::ifstream status("/proc/" + std::to_string(pid_) + "/status");
  for (std::string line; std::getline(status, line);) {
    if (line.rfind("VmRSS:", 0) == 0) return std::atoll(line.c_str() + 6);
  }
  return 0;
}

int ServiceProcess::descriptors() const {
  int count = 0;
  std::error_code gone;
  for (auto it = std::filesystem::directory_iterator("/proc/" + std::to_string(pid_) + "/fd", gone);
       !gone && it != std::filesystem::directory_iterator(); ++it) {
    ++count;
  }
  return count;
}

std::uintmax_t ServiceProcess::wal_bytes() const {
  std::error_code absent;
  const auto size = std::filesystem::file_size(db_path().string() + "-wal", absent);
  return absent ? 0 : size;
}

}  // namespace codeswap
