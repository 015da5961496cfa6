/*
 * Lends out store connections and takes them back through the lease's destructor, reusing an idle
 * one before opening another. The open count covers idle, lent and still opening connections, and
 * it changes only under the mutex once the pool is built. Writes go to the writer if one is set,
 * otherwise through a lease and a transaction.
 */
#include "service/store/connection_pool.h"

#include "service/store/store_transaction.h"

namespace codeswap {

ConnectionPool::ConnectionPool(std::unique_ptr<StoreConnection> first, Opener open,
                               std::size_t most)
    : open_(std::move(open)), most_(most) {
  idle_.push_back(std::move(first));
  open_count_ = 1;
}

ConnectionPool::Lease ConnectionPool::acquire() {
  {
    std::unique_lock lock(mutex_);
    returned_.wait(lock, [&] { return !idle_.empty() || most_ == 0 || open_count_ < most_; });
    if (!idle_.empty()) {
      auto connection = std::move(idle_.back());
      idle_.pop_back();
      return Lease(*this, std::move(connection));
    }
    // Counted before the lock is released, so that two threads cannot both take the last place
    // under the cap while open_() runs unlocked.
    ++open_count_;
  }
  try {
    return Lease(*this, open_());
  } catch (...) {
    // Gives the place back and wakes a waiter, which could otherwise sleep on although there is
    // room again.
    std::lock_guard lock(mutex_);
    --open_count_;
    returned_.notify_one();
    throw;
  }
}

void ConnectionPool::give_back(std::unique_ptr<StoreConnection> connection) {
  std::lock_guard lock(mutex_);
  if (connection && connection->usable()) {
    idle_.push_back(std::move(connection));
  } else {
    --open_count_;  // lost: the next acquire opens a new one
  }
  returned_.notify_one();
}

std::string ConnectionPool::announce_change(StoreConnection& connection) {
  if (!changes) return {};
  std::string change = changes->name_change();
  connection.announce_change(change);
  return change;
}

void ConnectionPool::write(const StoreWriter::Work& work) {
  if (writer) return writer->run(work);
  auto connection = acquire();
  StoreTransaction transaction(*connection, TransactionKind::Write);
  work(*connection);
  transaction.commit();
}

void ConnectionPool::settle_change(const std::string& change) {
  if (!changes || change.empty()) return;
  // Call this with no lease held: under a cap of 1 it would wait for the caller's own connection.
  auto connection = acquire();
  changes->wait_until_heard(change, *connection);
}

}  // namespace codeswap
