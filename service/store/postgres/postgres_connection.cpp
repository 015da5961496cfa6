/*
 * Runs the store's SQL on one libpqxx connection. Each distinct SQL text is prepared once and
 * kept, and its executions join the open transaction if there is one, or else run on their own.
 * Failures inside guarded() leave as StoreError, whatever libpqxx threw.
 */
#include "service/store/postgres/postgres_connection.h"

#include <pqxx/nontransaction>
#include <pqxx/prepared_statement>

#include "service/store/store_error.h"

namespace codeswap {

namespace {

// Write locks by name, shared by every instance on the database; the first key keeps them
// apart from other users of advisory locks.
constexpr const char* kTakeWriteLock = "SELECT pg_advisory_xact_lock(7303105, hashtext(?1))";

// libpqxx reports failures with its own exceptions; the service knows only StoreError.
template <typename Work>
auto guarded(Work&& work) -> decltype(work()) {
  try {
    return work();
  } catch (const StoreError&) {
    throw;
  } catch (const std::exception& error) {
    throw StoreError(error.what());
  }
}

}  // namespace

// Turns ?1 into $1 but leaves quoted text alone: 'a?' = ?1 becomes 'a?' = $1. A doubled quote
// flips the flag twice, so the text after it still counts as quoted.
std::string postgres_sql(const std::string& sql) {
  std::string out;
  out.reserve(sql.size());
  bool quoted = false;
  for (const char c : sql) {
    if (c == '\'') quoted = !quoted;
    out.push_back(!quoted && c == '?' ? '$' : c);
  }
  return out;
}

PostgresConnection::PostgresConnection(const std::string& url) try : connection_(url) {
} catch (const std::exception& error) {
  throw StoreError(error.what());
}

PostgresConnection::~PostgresConnection() {
  // Statements and the transaction both depend on the connection, so they go first; a transaction
  // still open here is rolled back.
  statements_.clear();
  transaction_.reset();
}

StoreStatement& PostgresConnection::statement(const std::string& sql) {
  auto it = statements_.find(sql);
  if (it == statements_.end()) {
    // Names follow the count: s1, s2 and so on. If preparing fails nothing is stored, and the next
    // attempt uses the same name.
    std::string name = "s" + std::to_string(statements_.size() + 1);
    guarded([&] { connection_.prepare(name, postgres_sql(sql)); });
    it =
        statements_.emplace(sql, std::make_unique<PostgresStatement>(*this, std::move(name))).first;
  }
  return *it->second;
}

pqxx::result PostgresConnection::run_prepared(const std::string& name,
                                              const std::vector<std::string>& parameters) {
  return guarded([&] {
    const auto values = pqxx::prepare::make_dynamic_params(parameters);
    if (transaction_) return transaction_->exec_prepared(name, values);
    pqxx::nontransaction alone(connection_);
    return alone.exec_prepared(name, values);
  });
}

void PostgresConnection::execute(const char* sql) {
  guarded([&] {
    if (transaction_) {
      transaction_->exec(sql);
      return;
    }
    pqxx::nontransaction alone(connection_);
    alone.exec(sql);
  });
}

void PostgresConnection::begin(TransactionKind kind) {
  guarded([&] {
    (void)kind;  // writers lock what they change themselves
    transaction_ = std::make_unique<pqxx::work>(connection_);
  });
}

void PostgresConnection::commit() {
  guarded([&] {
    // Moved out first, so that transaction_ is empty even when the commit throws and a later
    // rollback() has nothing to abort. Needs a begin() before it.
    auto transaction = std::move(transaction_);
    transaction->commit();
  });
}

void PostgresConnection::rollback() noexcept {
  try {
    if (transaction_) transaction_->abort();
  } catch (...) {
    // Lost with its connection; nothing is left to roll back.
  }
  transaction_.reset();
}

bool PostgresConnection::lock_for_write(const std::string& name) {
  // The lock lasts until the transaction ends, so call this after begin(); on its own the
  // statement would release it at once. Names with equal hashes merely wait for each other.
  query(kTakeWriteLock).bind(1, name).run();
  return true;
}

void PostgresConnection::announce_change(const std::string& change) {
  // PostgreSQL delivers the notification at commit and drops it on rollback, so listeners never
  // hear of a change that did not happen.
  query(std::string("SELECT pg_notify('") + kChangeChannel + "', ?1)").bind(1, change).run();
}

bool PostgresConnection::usable() const { return connection_.is_open(); }

}  // namespace codeswap
