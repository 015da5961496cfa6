#pragma once
// Hands each request thread a connection of its own; connections are opened on demand and
// kept for reuse, so a busy server holds about as many as it has worker threads.

#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "service/store/sqlite/sqlite_connection.h"

namespace codeswap {

class ConnectionPool {
 public:
  // A borrowed connection, returned to the pool when the lease ends.
  class Lease {
   public:
    Lease(ConnectionPool& pool, std::unique_ptr<SqliteConnection> connection)
        : pool_(pool), connection_(std::move(connection)) {}
    Lease(const Lease&) = delete;
    Lease& operator=(const Lease&) = delete;
    ~Lease() { pool_.give_back(std::move(connection_)); }
    SqliteConnection& operator*() { return *connection_; }
    SqliteConnection* operator->() { return connection_.get(); }

   private:
    ConnectionPool& pool_;
    std::unique_ptr<SqliteConnection> connection_;
  };

  // Opens the database and brings its schema up to date. Throws SqliteError on failure.
  explicit ConnectionPool(std::string path);

  Lease acquire();

 private:
  void give_back(std::unique_ptr<SqliteConnection> connection);

  std::string path_;
  std::mutex mutex_;
  std::vector<std::unique_ptr<SqliteConnection>> idle_;
};

}  // namespace codeswap
