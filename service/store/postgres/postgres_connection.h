#pragma once
// One PostgreSQL connection (libpqxx) with its prepared statements, used by one thread at a
// time. Statements outside a transaction commit on their own.

#include <memory>
#include <pqxx/connection>
#include <pqxx/result>
#include <pqxx/transaction>
#include <string>
#include <unordered_map>
#include <vector>

#include "service/store/postgres/postgres_statement.h"
#include "service/store/store_connection.h"

namespace codeswap {

class PostgresConnection : public StoreConnection {
 public:
  // Connects to the database at `url` (a password comes from PGPASSWORD or ~/.pgpass, as
  // libpq finds it). Throws StoreError when it cannot.
  explicit PostgresConnection(const std::string& url);
  ~PostgresConnection() override;

  void execute(const char* sql) override;
  // Write transactions run side by side: each locks what it changes (lock_for_write), with
  // locks every service instance on the database shares.
  void begin(TransactionKind kind) override;
  void commit() override;
  void rollback() noexcept override;
  bool usable() const override;
  bool lock_for_write(const std::string& name) override;
  void announce_change(const std::string& change) override;

  // Runs a prepared statement in the open transaction, or on its own.
  pqxx::result run_prepared(const std::string& name, const std::vector<std::string>& parameters);

 protected:
  StoreStatement& statement(const std::string& sql) override;

 private:
  pqxx::connection connection_;
  std::unique_ptr<pqxx::work> transaction_;
  std::unordered_map<std::string, std::unique_ptr<PostgresStatement>> statements_;
};

// The channels on which instances announce changes to codes, copies and the catalogue, and
// say that they have heard one.
inline constexpr const char* kChangeChannel = "codeswap_changes";
inline constexpr const char* kHeardChannel = "codeswap_heard";

// The store's SQL in PostgreSQL's spelling: ?N parameters become $N.
std::string postgres_sql(const std::string& sql);

}  // namespace codeswap
