#pragma once
// Copies every row of one store into another that is empty, so that an operator can move a
// service from its SQLite file to PostgreSQL without losing a code, a player or a copy.

#include <cstdint>
#include <string>

#include "service/store/connection_pool.h"

namespace codeswap {

struct StoreCopy {
  std::int64_t rows = 0;
  std::string error;  // empty when every row went over
};

// In one transaction on `to`, whose schema must be up to date and its tables empty; nothing
// is written when anything fails.
StoreCopy copy_store(ConnectionPool& from, ConnectionPool& to);

// The SQLite store at `path`, which must exist, into the PostgreSQL database at `url`, whose
// schema is created first.
StoreCopy copy_sqlite_store(const std::string& path, const std::string& url);

}  // namespace codeswap
