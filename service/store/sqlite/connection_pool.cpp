#include "service/store/sqlite/connection_pool.h"

#include <sqlite3.h>

#include <mutex>

#include "service/store/sqlite/store_schema.h"

namespace codeswap {

ConnectionPool::ConnectionPool(std::string path) : path_(std::move(path)) {
  // SQLite's allocation statistics take one process-wide lock on every allocation, which the
  // request threads would queue on. It can only be switched off before SQLite starts.
  static std::once_flag configured;
  std::call_once(configured, [] { sqlite3_config(SQLITE_CONFIG_MEMSTATUS, 0); });
  auto first = std::make_unique<SqliteConnection>(path_);
  apply_store_schema(*first);
  idle_.push_back(std::move(first));
}

ConnectionPool::Lease ConnectionPool::acquire() {
  {
    std::lock_guard lock(mutex_);
    if (!idle_.empty()) {
      auto connection = std::move(idle_.back());
      idle_.pop_back();
      return Lease(*this, std::move(connection));
    }
  }
  return Lease(*this, std::make_unique<SqliteConnection>(path_));
}

void ConnectionPool::give_back(std::unique_ptr<SqliteConnection> connection) {
  if (!connection) return;
  std::lock_guard lock(mutex_);
  idle_.push_back(std::move(connection));
}

}  // namespace codeswap
