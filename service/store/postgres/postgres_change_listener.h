#pragma once
// Listens for the changes other service instances announce on the store, on a connection and a
// thread of its own, so that what this instance keeps (the catalogue, each game's top codes) is
// read again as soon as another instance has changed it.

#include <atomic>
#include <functional>
#include <string>
#include <thread>

namespace codeswap {

class PostgresChangeListener {
 public:
  // Connects and listens before it returns (throws StoreError when it cannot), then calls
  // `changed` from its thread for every change, and once more after a lost connection is back,
  // since changes may have gone by unheard meanwhile.
  PostgresChangeListener(std::string url, std::function<void()> changed);
  ~PostgresChangeListener();
  PostgresChangeListener(const PostgresChangeListener&) = delete;
  PostgresChangeListener& operator=(const PostgresChangeListener&) = delete;

 private:
  void listen();

  std::string url_;
  std::function<void()> changed_;
  std::atomic<bool> stopping_{false};
  std::thread thread_;
};

}  // namespace codeswap
