/*
 * Opens the configured store for one command and hands out the catalogue, account and code stores
 * that share its connection pool. An empty database URL selects SQLite, anything else PostgreSQL,
 * both when opening and when asking for the schema version. A StoreError while opening leaves the
 * constructor as std::runtime_error, with the store's location put before its text.
 */
#include "service/operator/operator_store.h"

#include <filesystem>
#include <stdexcept>

#include "service/secret_token.h"
#include "service/store/postgres/postgres_change_listener.h"
#include "service/store/postgres/postgres_schema.h"
#include "service/store/postgres/postgres_store.h"
#include "service/store/sqlite/sqlite_schema.h"
#include "service/store/sqlite/sqlite_store.h"
#include "service/store/store_error.h"

namespace codeswap {

OperatorStore::OperatorStore(ServiceConfig config, const Clock& clock)
    : clock(clock), config_(std::move(config)) {
  // Has to come before the path is used: an empty db_path is filled from data_dir here, in this
  // object's own copy of the configuration.
  resolve_service_paths(config_);
  if (!init_secret_source()) throw std::runtime_error("libsodium cannot be initialised");
  const bool on_sqlite = config_.database_url.empty();
  const std::string location = on_sqlite ? config_.db_path : config_.database_url;
  // A mistyped path must not leave an empty store behind that the service would then use.
  if (on_sqlite && !std::filesystem::is_regular_file(config_.db_path)) {
    throw std::runtime_error("no store at " + config_.db_path + " (give --data-dir or --db)");
  }
  try {
    pool_ = on_sqlite ? open_sqlite_store(config_.db_path)
                      : open_postgres_store(config_.database_url, 2);
    // The pool is opened first because all three stores are built on it, and the code store also
    // needs the catalogue store.
    catalogue_ = std::make_unique<CatalogueStore>(*pool_);
    accounts_ = std::make_unique<AccountStore>(*pool_);
    codes_ = std::make_unique<CodeStore>(*pool_, *catalogue_);
    // A command keeps nothing, so it has nothing to read again; it only announces.
    if (!on_sqlite) {
      changes_ = std::make_unique<PostgresChangeListener>(config_.database_url, [] {});
      pool_->changes = changes_.get();
    }
  } catch (const StoreError& error) {
    throw std::runtime_error("store " + location + ": " + error.what());
  }
}

OperatorStore::~OperatorStore() = default;

int OperatorStore::schema_version() {
  auto connection = pool_->acquire();
  return config_.database_url.empty() ? sqlite_schema_version(*connection)
                                      : postgres_schema_version(*connection);
}

}  // namespace codeswap
