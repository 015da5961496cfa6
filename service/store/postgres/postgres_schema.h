#pragma once
// The store's tables in PostgreSQL: the same tables and versions as in SQLite, with the version
// kept in a table of its own.

#include "service/store/schema_version.h"
#include "service/store/store_connection.h"

namespace codeswap {

// Brings the database up to kStoreSchemaVersion under the write lock, so instances starting
// together do it once. Throws StoreError for a database written by a newer build.
void apply_postgres_schema(StoreConnection& connection);

// The version the database records (0 before the first step).
int postgres_schema_version(StoreConnection& connection);

}  // namespace codeswap
