#pragma once
// One SQLite connection with its prepared statements, used by one thread at a time.

#include <sqlite3.h>

#include <memory>
#include <string>
#include <unordered_map>

#include "service/store/sqlite/sqlite_statement.h"
#include "service/store/store_connection.h"

namespace codeswap {

class SqliteConnection : public StoreConnection {
 public:
  static constexpr int kBusyTimeoutMs = 10000;

  // Opens (creating if needed) the database file, in WAL mode with a busy time-out. Every
  // commit is synced to disk (synchronous=FULL), so an answered write survives a power cut.
  // Throws SqliteError when the file cannot be opened.
  explicit SqliteConnection(const std::string& path);
  SqliteConnection(const SqliteConnection&) = delete;
  SqliteConnection& operator=(const SqliteConnection&) = delete;
  ~SqliteConnection() override;

  void execute(const char* sql) override;
  // Writers take the write lock at the start (BEGIN IMMEDIATE).
  void begin(TransactionKind kind) override;
  void commit() override;
  void rollback() noexcept override;
  // For what the store interface has no word for (the change watch).
  sqlite3* handle() { return db_; }

 protected:
  StoreStatement& statement(const std::string& sql) override;

 private:
  sqlite3* db_ = nullptr;
  std::unordered_map<std::string, std::unique_ptr<SqliteStatement>> statements_;
};

}  // namespace codeswap
