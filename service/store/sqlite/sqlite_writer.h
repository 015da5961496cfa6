#pragma once
// The one writer of an SQLite store. Request threads hand it their writes and wait; it takes
// every write waiting, runs each in a savepoint of one transaction and commits them together,
// so that one sync to disk answers them all (with synchronous=FULL, an answered write survives
// a power cut). Nobody sleeps in SQLite's busy handler for the write lock, and nobody waits
// longer than the writes ahead of it.
//
// It also keeps the write-ahead log small: readers that overlap without a pause keep SQLite's
// own checkpoints from ever starting the log again, so once the log passes a size the writer
// checkpoints it and starts it again from the beginning, waiting a little for the readers.

#include <condition_variable>
#include <cstddef>
#include <deque>
#include <exception>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "service/store/sqlite/sqlite_connection.h"
#include "service/store/store_writer.h"

namespace codeswap {

class SqliteWriter : public StoreWriter {
 public:
  // Opens a connection of its own on the store file. Throws SqliteError when it cannot.
  explicit SqliteWriter(const std::string& path);
  // Finishes the writes already handed in, then stops.
  ~SqliteWriter() override;
  SqliteWriter(const SqliteWriter&) = delete;
  SqliteWriter& operator=(const SqliteWriter&) = delete;

  void run(const Work& work) override;

  // Log frames past which the writer starts the log again, waiting up to kReaderWaitMs for
  // readers.
  static constexpr int kRestartFrames = 4096;  // 16 MiB of 4 KiB pages
  static constexpr int kReaderWaitMs = 20;

 private:
  struct Job {
    const Work* work = nullptr;
    std::exception_ptr error;
    bool done = false;
  };

  void serve();
  void commit(const std::vector<Job*>& batch);
  void keep_log_small();

  SqliteConnection connection_;
  int log_frames_ = 0;               // as the last commit left the log
  int restart_at_ = kRestartFrames;  // further on after a try the readers did not let pass
  std::mutex mutex_;
  std::condition_variable queued_;
  std::condition_variable finished_;
  std::deque<Job*> queue_;
  bool stopping_ = false;
  std::thread thread_;
};

}  // namespace codeswap
