#pragma once
// One use of a cached prepared statement: bind, step, read columns. The statement is reset and
// its bindings cleared when the query ends, so the next user finds it clean.

#include <sqlite3.h>

#include <cstdint>
#include <string>
#include <string_view>

namespace codeswap {

class SqliteQuery {
 public:
  SqliteQuery(sqlite3* db, sqlite3_stmt* statement) : db_(db), statement_(statement) {}
  SqliteQuery(const SqliteQuery&) = delete;
  SqliteQuery& operator=(const SqliteQuery&) = delete;
  ~SqliteQuery();

  SqliteQuery& bind(int index, std::int64_t value);
  SqliteQuery& bind(int index, std::string_view text);

  // True while there is a row to read; false when done. Throws SqliteError on failure.
  bool next();
  // Runs a statement that returns no rows.
  void run();

  std::int64_t int64(int column) const;
  std::string text(int column) const;
  bool is_null(int column) const;

 private:
  void check(int result) const;

  sqlite3* db_;
  sqlite3_stmt* statement_;
};

}  // namespace codeswap
