#pragma once
// Lets a service on an SQLite file learn of changes another process committed to it (an
// operator's command): nothing is announced between processes, so before kept rows are served
// the watch looks whether the file changed.
//
// Every commit rewrites the wal-index header, which SQLite keeps in memory that every process
// on the file shares (the "-shm" file); SQLite's own readers compare it with their copy to know
// whether their cache still holds. The watch does the same: a few reads of memory, where a
// read transaction per request (PRAGMA data_version) had every request thread queue on the
// file's locks.

#include <array>
#include <functional>
#include <mutex>
#include <optional>
#include <string>

#include "service/store/change_feed.h"
#include "service/store/sqlite/sqlite_connection.h"
#include "service/thread_slots.h"

namespace codeswap {

class SqliteChangeWatch : public ChangeFeed {
 public:
  // Opens a connection of its own on the store file (throws SqliteError when it cannot);
  // `changed` is called whenever a change is seen, from the thread that looked.
  SqliteChangeWatch(const std::string& path, std::function<void()> changed);

  // Nothing to announce: the others look for themselves.
  std::string name_change() override { return {}; }
  void wait_until_heard(const std::string&, StoreConnection&) override {}
  void catch_up() override;
  bool in_step() const override { return true; }

 private:
  static constexpr std::size_t kHeaderBytes = 48;  // the first copy of the header
  using Header = std::array<unsigned char, kHeaderBytes>;

  SqliteConnection connection_;
  std::function<void()> changed_;
  const volatile unsigned char* header_ = nullptr;  // none: asks PRAGMA data_version instead
  std::mutex mutex_;
  std::optional<Header> seen_;               // the last header any thread was told of
  ThreadSlots<int, Header, 1> thread_seen_;  // the last one this thread was told of
  std::optional<std::int64_t> seen_version_;
};

}  // namespace codeswap
