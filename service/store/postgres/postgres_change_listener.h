#pragma once
// Keeps the instances on one PostgreSQL store in step. Each instance listens for the changes the
// others announce, on a connection and a thread of its own, and reads again what it keeps (the
// catalogue, each game's top codes, who copied whom) as soon as one arrives; then it says so.
// An instance that made a change waits, before it answers, until every instance listening on
// the store has said so, so that whichever instance the player asks next already lists it.

#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <functional>
#include <map>
#include <mutex>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include "service/store/change_feed.h"
#include "service/store/store_connection.h"

namespace codeswap {

class PostgresChangeListener : public ChangeFeed {
 public:
  // Connects and listens before it returns (throws StoreError when it cannot), then calls
  // `changed` from its thread for every change, and once more after a lost connection is back,
  // since changes may have gone by unheard meanwhile.
  PostgresChangeListener(std::string url, std::function<void()> changed);
  ~PostgresChangeListener() override;
  PostgresChangeListener(const PostgresChangeListener&) = delete;
  PostgresChangeListener& operator=(const PostgresChangeListener&) = delete;

  // A name for a change of this instance's, to announce inside its transaction.
  std::string name_change() override;
  // After the change's commit: waits until every instance listening on the store, this one
  // too, has read again what it keeps, or a second has gone by (an instance that hangs must
  // not hold the others up). `connection` finds who listens.
  void wait_until_heard(const std::string& change, StoreConnection& connection) override;

 private:
  void listen();
  void heard(const std::string& payload);

  std::string url_;
  std::function<void()> changed_;
  const std::string prefix_;  // of this instance's change names
  std::atomic<std::uint64_t> changes_{0};
  std::atomic<bool> stopping_{false};

  std::mutex heard_mutex_;
  std::condition_variable heard_by_;
  std::map<std::string, std::set<int>> heard_;  // change: the listeners that have heard it

  std::thread thread_;
};

}  // namespace codeswap
