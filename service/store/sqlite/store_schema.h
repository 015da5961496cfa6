#pragma once
// The store's tables, versioned by PRAGMA user_version: each step moves the file up one version.

#include "service/store/sqlite/sqlite_connection.h"

namespace codeswap {

// The version this build writes.
inline constexpr int kStoreSchemaVersion = 3;

// Brings the file up to kStoreSchemaVersion. Throws SqliteError for a file written by a newer
// build, so an old binary never writes to a store it does not understand.
void apply_store_schema(SqliteConnection& connection);

}  // namespace codeswap
