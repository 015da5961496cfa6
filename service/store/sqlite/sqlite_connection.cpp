#include "service/store/sqlite/sqlite_connection.h"

#include "service/store/sqlite/sqlite_error.h"

namespace codeswap {

namespace {
// A log restarted after a checkpoint is cut back to this size.
constexpr const char* kLogSizeLimit = "PRAGMA journal_size_limit=16777216";
// Each of the service's connections caches pages of its own; at SQLite's default of 2 MiB each
// they add up with every request thread.
constexpr const char* kPageCacheSize = "PRAGMA cache_size=-512";
}  // namespace

SqliteConnection::SqliteConnection(const std::string& path) {
  const int result =
      sqlite3_open_v2(path.c_str(), &db_,
                      SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_NOMUTEX, nullptr);
  if (result != SQLITE_OK) {
    const std::string message = db_ ? sqlite3_errmsg(db_) : "out of memory";
    sqlite3_close(db_);
    db_ = nullptr;
    throw SqliteError(result, "cannot open " + path + ": " + message);
  }
  sqlite3_extended_result_codes(db_, 1);
  sqlite3_busy_timeout(db_, kBusyTimeoutMs);
  try {
    execute("PRAGMA journal_mode=WAL");
    execute("PRAGMA synchronous=FULL");
    execute(kLogSizeLimit);
    execute(kPageCacheSize);
    execute("PRAGMA foreign_keys=ON");
  } catch (...) {
    sqlite3_close(db_);
    throw;
  }
}

SqliteConnection::~SqliteConnection() {
  statements_.clear();  // finalized before the connection closes
  sqlite3_close(db_);
}

StoreStatement& SqliteConnection::statement(const std::string& sql) {
  auto it = statements_.find(sql);
  if (it == statements_.end()) {
    sqlite3_stmt* prepared = nullptr;
    const int result = sqlite3_prepare_v3(db_, sql.c_str(), static_cast<int>(sql.size()),
                                          SQLITE_PREPARE_PERSISTENT, &prepared, nullptr);
    // A failed prepare stores nothing, so the next use of the same text tries again.
    if (result != SQLITE_OK) throw SqliteError(result, sqlite3_errmsg(db_));
    it = statements_.emplace(sql, std::make_unique<SqliteStatement>(db_, prepared)).first;
  }
  return *it->second;
}

void SqliteConnection::execute(const char* sql) {
  char* message = nullptr;
  const int result = sqlite3_exec(db_, sql, nullptr, nullptr, &message);
  if (result != SQLITE_OK) {
    // Copied before sqlite3_free releases the buffer it came from.
    const std::string text = message ? message : sqlite3_errmsg(db_);
    sqlite3_free(message);
    throw SqliteError(result, text);
  }
}

void SqliteConnection::begin(TransactionKind kind) {
  // A deferred transaction takes its locks at the first read or write. Had a writer begun that way
  // and read first, its later write could fail as busy, because its snapshot was out of date;
  // taking the lock at once puts the waiting here.
  execute(kind == TransactionKind::Write ? "BEGIN IMMEDIATE" : "BEGIN DEFERRED");
}

void SqliteConnection::commit() { execute("COMMIT"); }

void SqliteConnection::rollback() noexcept {
  try {
    execute("ROLLBACK");
  } catch (...) {
    // The transaction is gone already (SQLite rolls back by itself on some errors).
  }
}

}  // namespace codeswap
