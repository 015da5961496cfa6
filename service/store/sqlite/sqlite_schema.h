#pragma once
// The store's tables in SQLite, versioned by PRAGMA user_version: each step moves the file up
// one version.

#include "service/store/schema_version.h"
#include "service/store/store_connection.h"

namespace codeswap {

// Brings the file up to kStoreSchemaVersion. Throws SqliteError for a file written by a newer
// build, so an old binary never writes to a store it does not understand.
void apply_sqlite_schema(StoreConnection& connection);

// The version the file records.
int sqlite_schema_version(StoreConnection& connection);

}  // namespace codeswap
