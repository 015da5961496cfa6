#pragma once
// Opens the SQLite store: one file, in WAL mode, owned by this one service process, whose
// writes all go to one writer thread.

#include <memory>
#include <string>

#include "service/store/connection_pool.h"

namespace codeswap {

// Creates the file if needed (the owner's only) and brings its schema up to date. Throws
// SqliteError or std::runtime_error.
std::unique_ptr<ConnectionPool> open_sqlite_store(const std::string& path);

}  // namespace codeswap
