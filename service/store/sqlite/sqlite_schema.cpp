#include "service/store/sqlite/sqlite_schema.h"

#include <sqlite3.h>

#include <string>

#include "service/store/sqlite/sqlite_error.h"
#include "service/store/store_transaction.h"

namespace codeswap {

namespace {

// Step n takes version n to n + 1. Append only; never edit a step that has shipped.
constexpr const char* kSqliteSteps[] = {
    R"sql(
CREATE TABLE games (
  id INTEGER PRIMARY KEY CHECK (id > 0),
  name TEXT NOT NULL,
  keytype TEXT NOT NULL,
  url TEXT NOT NULL,
  noreciprocal TEXT NOT NULL,
  nouniversal TEXT NOT NULL,
  position INTEGER UNIQUE          -- NULL: no longer in the catalogue; its codes are kept
);
CREATE TABLE promotions (
  position INTEGER PRIMARY KEY,
  name TEXT NOT NULL,
  keytype TEXT NOT NULL,
  url TEXT NOT NULL
);
CREATE TABLE users (
  id INTEGER PRIMARY KEY,
  email TEXT NOT NULL UNIQUE,
  validated INTEGER NOT NULL DEFAULT 0,
  created_at INTEGER NOT NULL,
  last_mail_at INTEGER NOT NULL
);
CREATE TABLE validation_tokens (
  token_hash TEXT PRIMARY KEY,
  user_id INTEGER NOT NULL REFERENCES users(id),
  expires_at INTEGER NOT NULL
);
CREATE INDEX validation_tokens_expiry ON validation_tokens(expires_at);
CREATE TABLE passes (
  pass_hash TEXT PRIMARY KEY,
  user_id INTEGER NOT NULL REFERENCES users(id),
  created_at INTEGER NOT NULL
);
CREATE INDEX passes_user ON passes(user_id);
CREATE TABLE codes (
  id INTEGER PRIMARY KEY,
  game_id INTEGER NOT NULL REFERENCES games(id),
  user_id INTEGER NOT NULL REFERENCES users(id),
  code TEXT NOT NULL,
  submitted_at INTEGER NOT NULL,   -- start of the cool-down
  list_order INTEGER NOT NULL,     -- larger is nearer the top
  UNIQUE (game_id, user_id),
  UNIQUE (game_id, code)
);
CREATE INDEX codes_listing ON codes(game_id, list_order DESC);
CREATE TABLE copies (
  copier_id INTEGER NOT NULL REFERENCES users(id),
  code_id INTEGER NOT NULL REFERENCES codes(id),
  copied_at INTEGER NOT NULL,
  PRIMARY KEY (copier_id, code_id)
) WITHOUT ROWID;
)sql",
    // A pass goes only to the client that asked for its link. Links mailed before carry no
    // client and could never hand out their pass, so they go: their players ask for new ones.
    R"sql(
ALTER TABLE validation_tokens ADD COLUMN client TEXT NOT NULL DEFAULT '';
DELETE FROM validation_tokens;
)sql",
    // Addresses are compared without case. Not UNIQUE: older stores may hold case variants of
    // one address, which stay as they are; new ones are no longer created.
    R"sql(
CREATE INDEX users_email_nocase ON users(email COLLATE NOCASE);
)sql",
    // The pass window lives in the store, so that any instance can hand out the pass of a link
    // another opened. It holds no pass: the pass is drawn when the app fetches it. The rate
    // limits of several instances share their buckets here too.
    R"sql(
CREATE TABLE IF NOT EXISTS pass_windows (
  user_id INTEGER PRIMARY KEY REFERENCES users(id),
  client TEXT NOT NULL,
  open_until INTEGER NOT NULL
);
CREATE TABLE IF NOT EXISTS rate_buckets (
  name TEXT NOT NULL,
  key TEXT NOT NULL,
  tokens REAL NOT NULL,
  updated INTEGER NOT NULL,
  full_at INTEGER NOT NULL,             -- refilled by then: forgotten
  PRIMARY KEY (name, key)
);
CREATE INDEX IF NOT EXISTS rate_buckets_full ON rate_buckets(name, full_at);
)sql",
    // An operator may block an address (spam): it posts nothing more and is mailed nothing.
    // A code an operator removes leaves its id behind, so that no later code gets it.
    R"sql(
ALTER TABLE users ADD COLUMN blocked INTEGER NOT NULL DEFAULT 0;
CREATE TABLE removed_codes (
  id INTEGER PRIMARY KEY,
  game_id INTEGER NOT NULL,
  removed_at INTEGER NOT NULL
);
)sql",
    // Who copied a player's code is looked up by the code: without this, every copy ever made.
    R"sql(
CREATE INDEX IF NOT EXISTS copies_code ON copies(code_id);
)sql",
    // Players report codes that do not work, once per client network and code. A code
    // that moves to the top again or gets a new text starts without reports.
    R"sql(
CREATE TABLE code_reports (
  code_id INTEGER NOT NULL REFERENCES codes(id),
  network TEXT NOT NULL,
  reported_at INTEGER NOT NULL,
  PRIMARY KEY (code_id, network)
) WITHOUT ROWID;
)sql",
    // The confirm page tells the player when a link was asked for (and from where: the client),
    // so that a mail someone else asked for is not confirmed by mistake. A link opened keeps its
    // hash with the pass window, so that its page says "confirmed" again while the window lasts.
    // Links mailed before carry no time: their page leaves it out.
    R"sql(
ALTER TABLE validation_tokens ADD COLUMN asked_at INTEGER NOT NULL DEFAULT 0;
ALTER TABLE pass_windows ADD COLUMN link_hash TEXT NOT NULL DEFAULT '';
CREATE INDEX pass_windows_link ON pass_windows(link_hash);
)sql",
};

static_assert(std::size(kSqliteSteps) == kStoreSchemaVersion);

}  // namespace

int sqlite_schema_version(StoreConnection& connection) {
  auto query = connection.query("PRAGMA user_version");
  return query.next() ? static_cast<int>(query.int64(0)) : 0;
}

void apply_sqlite_schema(StoreConnection& connection) {
  StoreTransaction transaction(connection, TransactionKind::Write);
  const int version = sqlite_schema_version(connection);
  if (version > kStoreSchemaVersion) {
    throw SqliteError(SQLITE_ERROR, "the store has schema version " + std::to_string(version) +
                                        "; this build knows up to " +
                                        std::to_string(kStoreSchemaVersion));
  }
  for (int step = version; step < kStoreSchemaVersion; ++step) {
    connection.execute(kSqliteSteps[step]);
  }
  if (version != kStoreSchemaVersion) {
    const std::string pragma = "PRAGMA user_version=" + std::to_string(kStoreSchemaVersion);
    connection.execute(pragma.c_str());
  }
  transaction.commit();
}

}  // namespace codeswap
