#pragma once
// The store interface every engine implements: a connection that runs prepared statements and
// transactions. The stores above it write their SQL once, with numbered parameters (?1, ?2, ...)
// and only what SQLite and PostgreSQL both understand.

#include <cstdint>
#include <string>
#include <string_view>

namespace codeswap {

// One prepared statement of a connection, reused by every query that runs its SQL.
class StoreStatement {
 public:
  virtual ~StoreStatement() = default;
  virtual void bind(int index, std::int64_t value) = 0;
  virtual void bind(int index, std::string_view text) = 0;
  virtual void bind(int index, double value) = 0;
  // True while there is a row to read; false when done. Throws StoreError on failure.
  virtual bool next() = 0;
  virtual std::int64_t int64(int column) const = 0;
  virtual std::string text(int column) const = 0;
  virtual double real(int column) const = 0;
  virtual bool is_null(int column) const = 0;
  // Leaves the statement clean for its next use: no bindings, no rows.
  virtual void reset() = 0;
};

// One use of a statement: bind, step, read columns. The statement is reset when the query ends.
class StoreQuery {
 public:
  explicit StoreQuery(StoreStatement& statement) : statement_(statement) {}
  StoreQuery(const StoreQuery&) = delete;
  StoreQuery& operator=(const StoreQuery&) = delete;
  ~StoreQuery() { statement_.reset(); }

  StoreQuery& bind(int index, std::int64_t value) {
    statement_.bind(index, value);
    return *this;
  }
  StoreQuery& bind(int index, std::string_view text) {
    statement_.bind(index, text);
    return *this;
  }
  StoreQuery& bind(int index, const char* text) { return bind(index, std::string_view(text)); }
  StoreQuery& bind(int index, const std::string& text) {
    return bind(index, std::string_view(text));
  }
  StoreQuery& bind(int index, double value) {
    statement_.bind(index, value);
    return *this;
  }
  bool next() { return statement_.next(); }
  // Runs a statement that returns no rows.
  void run() {
    while (next()) {
    }
  }
  std::int64_t int64(int column) const { return statement_.int64(column); }
  std::string text(int column) const { return statement_.text(column); }
  double real(int column) const { return statement_.real(column); }
  bool is_null(int column) const { return statement_.is_null(column); }

 private:
  StoreStatement& statement_;
};

enum class TransactionKind { Read, Write };

// A connection used by one thread at a time.
class StoreConnection {
 public:
  virtual ~StoreConnection() = default;
  // A query on the statement for `sql`, prepared once per connection and kept.
  StoreQuery query(const std::string& sql) { return StoreQuery(statement(sql)); }
  // Runs fixed statements without parameters (schema, settings).
  virtual void execute(const char* sql) = 0;

  // Write transactions come through ConnectionPool::write. Where they run one at a time (one
  // SQLite writer) nothing more is needed; where they run side by side (PostgreSQL), each takes
  // lock_for_write for what it is about to read and change.
  virtual void begin(TransactionKind kind) = 0;
  virtual void commit() = 0;
  // Never throws: the transaction may be gone already.
  virtual void rollback() noexcept = 0;
  // Inside a write transaction: waits until no other write transaction holds the lock of this
  // name, and holds it until this one ends. Locks are taken in the order address, link, pass
  // window, bucket, users, catalogue, a player's code, a code's text, codes, so that two
  // writers never wait on each other.
  // True where writers run side by side: what was read before the lock must be read again.
  virtual bool lock_for_write(const std::string& name) {
    (void)name;
    return false;
  }
  // Inside a write transaction that changed codes, copies or the catalogue: tells every other
  // service instance on the store, once the transaction commits, that what it keeps is out of
  // date. Nothing to do where one process owns the store.
  virtual void announce_change(const std::string& change) { (void)change; }
  // False once the connection is lost; the pool then drops it instead of keeping it.
  virtual bool usable() const { return true; }

 protected:
  virtual StoreStatement& statement(const std::string& sql) = 0;
};

}  // namespace codeswap
