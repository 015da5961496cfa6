#pragma once
// A transaction that rolls back unless committed. Writers take the write lock at the start
// (BEGIN IMMEDIATE), so two writers never both read and then collide on the upgrade.

#include "service/store/sqlite/sqlite_connection.h"

namespace codeswap {

class SqliteTransaction {
 public:
  enum class Kind { Read, Write };
  SqliteTransaction(SqliteConnection& connection, Kind kind);
  SqliteTransaction(const SqliteTransaction&) = delete;
  SqliteTransaction& operator=(const SqliteTransaction&) = delete;
  ~SqliteTransaction();

  void commit();

 private:
  SqliteConnection& connection_;
  bool open_ = true;
};

}  // namespace codeswap
