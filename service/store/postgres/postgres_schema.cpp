/*
 * Builds and upgrades the PostgreSQL tables by running a list of SQL scripts, where a script's
 * index is the version it starts from. The version lives in a one-row table that is read first,
 * decides which scripts still run, and is rewritten after the last of them. All of this happens in
 * one write transaction, and since PostgreSQL's DDL is transactional, the new tables and the new
 * version number are committed together or not at all.
 */
#include "service/store/postgres/postgres_schema.h"

#include <string>

#include "service/store/store_error.h"
#include "service/store/store_transaction.h"

namespace codeswap {

namespace {

// Step n takes version n to n + 1, as the SQLite step of the same number does. Append only.
// Numbers are BIGINT where SQLite's INTEGER holds 64 bits.
constexpr const char* kPostgresSteps[] = {
    R"sql(
CREATE TABLE games (
  id BIGINT PRIMARY KEY CHECK (id > 0),
  name TEXT NOT NULL,
  keytype TEXT NOT NULL,
  url TEXT NOT NULL,
  noreciprocal TEXT NOT NULL,
  nouniversal TEXT NOT NULL,
  position BIGINT UNIQUE
);
CREATE TABLE promotions (
  position BIGINT PRIMARY KEY,
  name TEXT NOT NULL,
  keytype TEXT NOT NULL,
  url TEXT NOT NULL
);
CREATE TABLE users (
  id BIGINT PRIMARY KEY,
  email TEXT NOT NULL UNIQUE,
  validated BIGINT NOT NULL DEFAULT 0,
  created_at BIGINT NOT NULL,
  last_mail_at BIGINT NOT NULL
);
CREATE TABLE validation_tokens (
  token_hash TEXT PRIMARY KEY,
  user_id BIGINT NOT NULL REFERENCES users(id),
  expires_at BIGINT NOT NULL
);
CREATE INDEX validation_tokens_expiry ON validation_tokens(expires_at);
CREATE TABLE passes (
  pass_hash TEXT PRIMARY KEY,
  user_id BIGINT NOT NULL REFERENCES users(id),
  created_at BIGINT NOT NULL
);
CREATE INDEX passes_user ON passes(user_id);
CREATE TABLE codes (
  id BIGINT PRIMARY KEY,
  game_id BIGINT NOT NULL REFERENCES games(id),
  user_id BIGINT NOT NULL REFERENCES users(id),
  code TEXT NOT NULL,
  submitted_at BIGINT NOT NULL,
  list_order BIGINT NOT NULL,
  UNIQUE (game_id, user_id),
  UNIQUE (game_id, code)
);
CREATE INDEX codes_listing ON codes(game_id, list_order DESC);
CREATE TABLE copies (
  copier_id BIGINT NOT NULL REFERENCES users(id),
  code_id BIGINT NOT NULL REFERENCES codes(id),
  copied_at BIGINT NOT NULL,
  PRIMARY KEY (copier_id, code_id)
);
)sql",
    R"sql(
ALTER TABLE validation_tokens ADD COLUMN client TEXT NOT NULL DEFAULT '';
DELETE FROM validation_tokens;
)sql",
    // SQLite's NOCASE folds ASCII letters alone; addresses are ASCII, so a collation that
    // ignores case (and nothing else) compares them the same way.
    R"sql(
CREATE COLLATION IF NOT EXISTS nocase (provider = icu, locale = 'und-u-ks-level2', deterministic = false);
CREATE INDEX users_email_nocase ON users(email COLLATE nocase);
)sql",
    R"sql(
CREATE TABLE IF NOT EXISTS pass_windows (
  user_id BIGINT PRIMARY KEY REFERENCES users(id),
  client TEXT NOT NULL,
  open_until BIGINT NOT NULL
);
CREATE TABLE IF NOT EXISTS rate_buckets (
  name TEXT NOT NULL,
  key TEXT NOT NULL,
  tokens DOUBLE PRECISION NOT NULL,
  updated BIGINT NOT NULL,
  full_at BIGINT NOT NULL,             -- refilled by then: forgotten
  PRIMARY KEY (name, key)
);
CREATE INDEX IF NOT EXISTS rate_buckets_full ON rate_buckets(name, full_at);
)sql",
    R"sql(
ALTER TABLE users ADD COLUMN blocked BIGINT NOT NULL DEFAULT 0;
CREATE TABLE removed_codes (
  id BIGINT PRIMARY KEY,
  game_id BIGINT NOT NULL,
  removed_at BIGINT NOT NULL
);
)sql",
    R"sql(
CREATE INDEX IF NOT EXISTS copies_code ON copies(code_id);
)sql",
    R"sql(
CREATE TABLE code_reports (
  code_id BIGINT NOT NULL REFERENCES codes(id),
  network TEXT NOT NULL,
  reported_at BIGINT NOT NULL,
  PRIMARY KEY (code_id, network)
);
)sql",
    R"sql(
ALTER TABLE validation_tokens ADD COLUMN asked_at BIGINT NOT NULL DEFAULT 0;
ALTER TABLE pass_windows ADD COLUMN link_hash TEXT NOT NULL DEFAULT '';
CREATE INDEX pass_windows_link ON pass_windows(link_hash);
)sql",
};

// Ties the list to the version shared with SQLite: a step added here compiles only once
// kStoreSchemaVersion is raised, which in turn demands a step of the same number from the SQLite
// list. It also keeps the loop below within the array.
static_assert(std::size(kPostgresSteps) == kStoreSchemaVersion);

}  // namespace

// An empty store_version reads as 0, but a missing one makes the query fail, so the table must
// exist before this is called.
int postgres_schema_version(StoreConnection& connection) {
  auto query = connection.query("SELECT version FROM store_version");
  return query.next() ? static_cast<int>(query.int64(0)) : 0;
}

void apply_postgres_schema(StoreConnection& connection) {
  StoreTransaction transaction(connection, TransactionKind::Write);
  connection.lock_for_write("schema");  // instances that start together step it once
  // Comes before the version is read, because on a new database the SELECT would fail and abort
  // the transaction. It stays outside the numbered steps, as they can only be chosen once a
  // version is known.
  connection.execute("CREATE TABLE IF NOT EXISTS store_version (version INTEGER NOT NULL)");
  const int version = postgres_schema_version(connection);
  if (version > kStoreSchemaVersion) {
    throw StoreError("the store has schema version " + std::to_string(version) +
                     "; this build knows up to " + std::to_string(kStoreSchemaVersion));
  }
  // A database at version 6 runs entries 6 and 7 and ends at 8; a new one starts at entry 0, and
  // one already at 8 runs none.
  for (int step = version; step < kStoreSchemaVersion; ++step) {
    connection.execute(kPostgresSteps[step]);
  }
  if (version != kStoreSchemaVersion) {
    // The table has no key to update by, so the old row is cleared before the new one goes in.
    // This keeps a single row, the only one postgres_schema_version looks at.
    connection.execute("DELETE FROM store_version");
    const std::string record =
        "INSERT INTO store_version (version) VALUES (" + std::to_string(kStoreSchemaVersion) + ")";
    connection.execute(record.c_str());
  }
  transaction.commit();
}

}  // namespace codeswap
