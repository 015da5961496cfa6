#pragma once
// Hands each request thread a connection of its own; connections are opened on demand and
// kept for reuse, so a busy server holds about as many as it has threads. With a cap, a thread
// that finds every connection lent out waits for one to come back.

#include <condition_variable>
#include <cstddef>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "service/store/change_feed.h"
#include "service/store/store_connection.h"
#include "service/store/store_writer.h"

namespace codeswap {

class ConnectionPool {
 public:
  // A borrowed connection, returned to the pool when the lease ends.
  class Lease {
   public:
    Lease(ConnectionPool& pool, std::unique_ptr<StoreConnection> connection)
        : pool_(pool), connection_(std::move(connection)) {}
    Lease(const Lease&) = delete;
    Lease& operator=(const Lease&) = delete;
    ~Lease() { pool_.give_back(std::move(connection_)); }
    StoreConnection& operator*() { return *connection_; }
    StoreConnection* operator->() { return connection_.get(); }

   private:
    ConnectionPool& pool_;
    std::unique_ptr<StoreConnection> connection_;
  };

  using Opener = std::function<std::unique_ptr<StoreConnection>()>;

  // `first` is already open (and its schema brought up to date); `open` opens the others.
  // `most` caps the connections open at once; 0 means no cap.
  ConnectionPool(std::unique_ptr<StoreConnection> first, Opener open, std::size_t most = 0);

  // Throws StoreError when a new connection cannot be opened.
  Lease acquire();

  // Runs `work` in a write transaction and returns once it has committed; a `work` that changes
  // nothing may simply return. With a writer (SQLite), every write goes to it; otherwise on a
  // connection of the pool.
  void write(const StoreWriter::Work& work);

  // Inside a write transaction that changed what instances keep: announces the change to the
  // other instances on the store, if any, and answers its name for settle_change.
  std::string announce_change(StoreConnection& connection);
  // After that transaction's commit: returns once the other instances have heard of it, so
  // that the answer to this request is never newer than what they list.
  void settle_change(const std::string& change);
  // Before what is kept is served: makes sure it has heard of changes made elsewhere.
  void catch_up() {
    if (changes) changes->catch_up();
  }

  // False while changes of other instances may go by unheard: the stores then read what they
  // would keep from the store on every use, and keep nothing of it.
  bool kept_is_current() const { return !changes || changes->in_step(); }

  // Where the store is, for messages to the operator; never holds a password.
  std::string location;
  // Set when the service keeps rows and other processes may change the store.
  ChangeFeed* changes = nullptr;
  // Set where writes go to one writer of their own.
  std::unique_ptr<StoreWriter> writer;

 private:
  void give_back(std::unique_ptr<StoreConnection> connection);

  Opener open_;
  std::size_t most_;
  std::mutex mutex_;
  std::condition_variable returned_;
  std::vector<std::unique_ptr<StoreConnection>> idle_;
  std::size_t open_count_ = 0;
};

}  // namespace codeswap
