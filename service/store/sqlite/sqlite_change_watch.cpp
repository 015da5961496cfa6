#include "service/store/sqlite/sqlite_change_watch.h"

#include <atomic>

namespace codeswap {

namespace {

// The size in which SQLite maps the wal-index; region 0 starts with the header.
constexpr int kWalIndexRegionBytes = 32768;

const volatile unsigned char* map_wal_index_header(sqlite3* db) {
  sqlite3_file* file = nullptr;
  if (sqlite3_file_control(db, "main", SQLITE_FCNTL_FILE_POINTER, &file) != SQLITE_OK || !file ||
      !file->pMethods || file->pMethods->iVersion < 2) {
    return nullptr;
  }
  void volatile* region = nullptr;
  if (file->pMethods->xShmMap(file, 0, kWalIndexRegionBytes, 0, &region) != SQLITE_OK) {
    return nullptr;
  }
  return static_cast<const volatile unsigned char*>(region);
}

}  // namespace

SqliteChangeWatch::SqliteChangeWatch(const std::string& path, std::function<void()> changed)
    : connection_(path), changed_(std::move(changed)) {
  // A first read opens the file's wal-index, which stays mapped while the connection is open.
  auto query = connection_.query("PRAGMA data_version");
  query.next();
  header_ = map_wal_index_header(connection_.handle());
}

void SqliteChangeWatch::catch_up() {
  if (!header_) {
    std::lock_guard lock(mutex_);
    auto query = connection_.query("PRAGMA data_version");
    const std::int64_t version = query.next() ? query.int64(0) : -1;
    if (seen_version_ != version) changed_();
    seen_version_ = version;
    return;
  }
  Header now;
  for (std::size_t i = 0; i < now.size(); ++i) now[i] = header_[i];
  std::atomic_thread_fence(std::memory_order_acquire);
  // A thread that saw this header before has been told of it already: no lock on every request.
  if (const Header* mine = thread_seen_.find(0); mine && *mine == now) return;
  {
    // Held until what is kept has been told, so that no thread takes the new header for seen
    // while the kept rows are still the old ones.
    std::lock_guard lock(mutex_);
    if (seen_ != now) changed_();
    seen_ = now;
  }
  thread_seen_.keep(0, now);
}

}  // namespace codeswap
