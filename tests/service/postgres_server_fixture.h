#pragma once
// The tests' own PostgreSQL server: initdb into a temporary folder, listening on a Unix socket
// in that folder only. Started on first use, stopped when the test program ends (whether its
// tests passed or not), and a child of the program that the kernel stops with it if the
// program dies first. As root, the server runs as the unprivileged "postgres" user.

#include <string>

namespace codeswap {

class PostgresTestServer {
 public:
  // The running server; starts it on the first call. Throws std::runtime_error when it cannot
  // start, with the server's log.
  static PostgresTestServer& instance();

  // Creates an empty database and answers its URL.
  std::string new_database();

  PostgresTestServer(const PostgresTestServer&) = delete;
  PostgresTestServer& operator=(const PostgresTestServer&) = delete;
  ~PostgresTestServer();

 private:
  PostgresTestServer();
  std::string url(const std::string& database) const;

  std::string folder_;
  int server_pid_ = -1;
  int databases_ = 0;
};

}  // namespace codeswap
