#pragma once
// A prepared SQLite statement, kept by its connection for reuse.

#include <sqlite3.h>

#include <cstdint>
#include <string>
#include <string_view>

#include "service/store/store_connection.h"

namespace codeswap {

class SqliteStatement : public StoreStatement {
 public:
  SqliteStatement(sqlite3* db, sqlite3_stmt* statement) : db_(db), statement_(statement) {}
  SqliteStatement(const SqliteStatement&) = delete;
  SqliteStatement& operator=(const SqliteStatement&) = delete;
  ~SqliteStatement() override;

  void bind(int index, std::int64_t value) override;
  void bind(int index, std::string_view text) override;
  void bind(int index, double value) override;
  bool next() override;
  std::int64_t int64(int column) const override;
  std::string text(int column) const override;
  double real(int column) const override;
  bool is_null(int column) const override;
  void reset() override;

 private:
  void check(int result) const;

  sqlite3* db_;
  sqlite3_stmt* statement_;
};

}  // namespace codeswap
