#pragma once
// One SQLite connection with its prepared statements, used by one thread at a time.

#include <sqlite3.h>

#include <memory>
#include <string>
#include <unordered_map>

#include "service/store/sqlite/sqlite_query.h"

namespace codeswap {

class SqliteConnection {
 public:
  // Opens (creating if needed) the database file, in WAL mode with a busy time-out.
  // Throws SqliteError when the file cannot be opened.
  explicit SqliteConnection(const std::string& path);
  SqliteConnection(const SqliteConnection&) = delete;
  SqliteConnection& operator=(const SqliteConnection&) = delete;
  ~SqliteConnection();

  // A query on the statement for `sql`, prepared once per connection and kept.
  SqliteQuery query(const std::string& sql);

  // Runs fixed statements without parameters (pragmas, schema, transaction control).
  void execute(const char* sql);

 private:
  sqlite3* db_ = nullptr;
  std::unordered_map<std::string, sqlite3_stmt*> statements_;
};

}  // namespace codeswap
