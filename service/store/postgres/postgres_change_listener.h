#pragma once
// Keeps the instances on one PostgreSQL store in step. Each instance listens for the changes the
// others announce, on a connection and a thread of its own, and reads again what it keeps (the
// catalogue, each game's top codes, who copied whom) as soon as one arrives; then it says so.
// An instance that made a change waits, before it answers, until every instance listening on
// the store has said so, so that whichever instance the player asks next already lists it.
// While its own listening connection is lost, an instance cannot hear the others' changes: it
// is out of step until it listens again, and reads what it keeps again then.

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
  // `changed` from its thread for every change, when the connection is lost, and once more
  // when it is back, since changes may have gone by unheard meanwhile.
  PostgresChangeListener(std::string url, std::function<void()> changed);
  ~PostgresChangeListener() override;
  PostgresChangeListener(const PostgresChangeListener&) = delete;
  PostgresChangeListener& operator=(const PostgresChangeListener&) = delete;

  // A name for a change of this instance's, to announce inside its transaction.
  std::string name_change() override;
  // After the change's commit: waits until every instance listening on the store, this one
  // too, has read again what it keeps, or a second has gone by (an instance that hangs must
  // not hold the others up). An instance whose listening connection goes meanwhile is waited
  // for no longer. `connection` finds who listens.
  void wait_until_heard(const std::string& change, StoreConnection& connection) override;
  // False from the moment the listening connection is found lost until it listens again.
  bool in_step() const override { return listening_; }

 private:
  void heard(const std::string& payload);
  // The backends of every instance's listening connection.
  static std::vector<int> listening_backends(StoreConnection& connection);

  std::string url_;
  std::function<void()> changed_;
  const std::string prefix_;  // of this instance's change names
  std::atomic<std::uint64_t> changes_{0};
  std::atomic<bool> stopping_{false};
  std::atomic<bool> listening_{false};

  std::mutex heard_mutex_;
  std::condition_variable heard_by_;
  std::map<std::string, std::set<int>> heard_;  // change: the listeners that have heard it

  std::thread thread_;
};

}  // namespace codeswap
