#include "tests/service/postgres_server_fixture.h"

#include <glob.h>
#include <grp.h>
#include <pwd.h>
#include <signal.h>
#include <stdlib.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <pqxx/connection>
#include <pqxx/nontransaction>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

namespace codeswap {

namespace {

// Debian keeps the server's programs out of PATH, one folder per major version.
std::string server_program(const std::string& name) {
  glob_t found{};
  std::string best;
  if (glob("/usr/lib/postgresql/*/bin/", 0, nullptr, &found) == 0) {
    for (std::size_t i = 0; i < found.gl_pathc; ++i) {
      const std::string folder = found.gl_pathv[i];
      if (!std::filesystem::exists(folder + name)) continue;
      const auto version = [](const std::string& path) {
        return std::stoi(path.substr(std::string("/usr/lib/postgresql/").size()));
      };
      if (best.empty() || version(folder) > version(best)) best = folder;
    }
  }
  globfree(&found);
  return best.empty() ? name : best + name;
}

// Root may not run the server: it runs as "postgres", which the Debian package creates.
const passwd* server_user() { return geteuid() == 0 ? getpwnam("postgres") : nullptr; }

void become_server_user() {
  if (const passwd* user = server_user()) {
    if (setgroups(0, nullptr) != 0 || setgid(user->pw_gid) != 0 || setuid(user->pw_uid) != 0) {
      _exit(126);
    }
  }
}

// Runs a program (as the server user) with its output into `log`; answers its exit status.
int run(const std::vector<std::string>& command, const std::string& log) {
  const pid_t pid = fork();
  if (pid == 0) {
    become_server_user();
    if (!freopen(log.c_str(), "a", stdout) || !freopen(log.c_str(), "a", stderr)) _exit(126);
    std::vector<char*> argv;
    for (const auto& word : command) argv.push_back(const_cast<char*>(word.c_str()));
    argv.push_back(nullptr);
    execvp(argv[0], argv.data());
    _exit(127);
  }
  int status = 0;
  if (pid < 0 || waitpid(pid, &status, 0) != pid) return -1;
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

std::string read_log(const std::string& path) {
  std::ifstream in(path);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

}  // namespace

PostgresTestServer& PostgresTestServer::instance() {
  static PostgresTestServer server;
  return server;
}

PostgresTestServer::PostgresTestServer() {
  std::string pattern = (std::filesystem::temp_directory_path() / "codeswap-pg-XXXXXX");
  if (!mkdtemp(pattern.data())) throw std::runtime_error("cannot make a folder for PostgreSQL");
  folder_ = pattern;
  const std::string log = folder_ + "/server.log";
  const std::string data = folder_ + "/data";
  if (const passwd* user = server_user()) {
    // The server writes its socket and lock files into the folder.
    if (chown(folder_.c_str(), user->pw_uid, user->pw_gid) != 0) {
      throw std::runtime_error("cannot give " + folder_ + " to the postgres user");
    }
  }
  if (run({server_program("initdb"), "--pgdata=" + data, "--username=postgres", "--auth=trust",
           "--encoding=UTF8", "--locale=C", "--no-sync", "--no-instructions"},
          log) != 0) {
    throw std::runtime_error("initdb failed:\n" + read_log(log));
  }

  const pid_t parent = getpid();
  const std::string postgres = server_program("postgres");
  server_pid_ = fork();
  if (server_pid_ == 0) {
    become_server_user();
    // Set after the change of user, which clears it: the server goes when the tests go.
    prctl(PR_SET_PDEATHSIG, SIGQUIT);
    if (getppid() != parent) _exit(0);
    if (!freopen(log.c_str(), "a", stdout) || !freopen(log.c_str(), "a", stderr)) _exit(126);
    execl(postgres.c_str(), postgres.c_str(), "-D", data.c_str(), "-k", folder_.c_str(), "-c",
          "listen_addresses=", "-c", "fsync=off", "-c", "max_connections=200", nullptr);
    _exit(127);
  }
  if (server_pid_ < 0) throw std::runtime_error("cannot start postgres");

  // A safety net against a server that never comes up, not a measurement.
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(60);
  while (true) {
    int status = 0;
    if (waitpid(server_pid_, &status, WNOHANG) == server_pid_) {
      server_pid_ = -1;
      throw std::runtime_error("postgres stopped at start:\n" + read_log(log));
    }
    try {
      pqxx::connection probe(url("postgres"));
      break;
    } catch (const std::exception&) {
      if (std::chrono::steady_clock::now() > deadline) {
        throw std::runtime_error("postgres did not start:\n" + read_log(log));
      }
      std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
  }
}

PostgresTestServer::~PostgresTestServer() {
  if (server_pid_ > 0) {
    kill(server_pid_, SIGQUIT);  // immediate shutdown: the data is thrown away anyway
    waitpid(server_pid_, nullptr, 0);
  }
  std::error_code ignored;
  std::filesystem::remove_all(folder_, ignored);
}

std::string PostgresTestServer::url(const std::string& database) const {
  return "postgresql://postgres@/" + database + "?host=" + folder_;
}

std::string PostgresTestServer::new_database() {
  const std::string name = "codeswap_" + std::to_string(++databases_);
  pqxx::connection admin(url("postgres"));
  pqxx::nontransaction(admin).exec("CREATE DATABASE " + name);
  return url(name);
}

}  // namespace codeswap
