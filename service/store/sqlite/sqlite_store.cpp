#include "service/store/sqlite/sqlite_store.h"

#include <sqlite3.h>

#include <mutex>

#include "service/store/sqlite/private_store_files.h"
#include "service/store/sqlite/sqlite_connection.h"
#include "service/store/sqlite/sqlite_schema.h"
#include "service/store/sqlite/sqlite_writer.h"

namespace codeswap {

std::unique_ptr<ConnectionPool> open_sqlite_store(const std::string& path) {
  // SQLite's allocation statistics take one process-wide lock on every allocation, which the
  // request threads would queue on. It can only be switched off before SQLite starts.
  static std::once_flag configured;
  std::call_once(configured, [] { sqlite3_config(SQLITE_CONFIG_MEMSTATUS, 0); });
  make_store_files_private(path);
  auto first = std::make_unique<SqliteConnection>(path);
  apply_sqlite_schema(*first);
  auto pool = std::make_unique<ConnectionPool>(
      std::move(first), [path] { return std::make_unique<SqliteConnection>(path); });
  pool->location = path;
  pool->writer = std::make_unique<SqliteWriter>(path);
  return pool;
}

}  // namespace codeswap
