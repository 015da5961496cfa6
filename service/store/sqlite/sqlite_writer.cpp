#include "service/store/sqlite/sqlite_writer.h"

#include <sqlite3.h>

#include "service/store/sqlite/sqlite_error.h"

namespace codeswap {

namespace {

// More than this many writes in one transaction only delays the first of them.
constexpr std::size_t kMostPerCommit = 256;
// Past this many log frames a checkpoint that waits for nobody copies the log back, as
// SQLite's automatic one would (a log hook of our own replaces that one).
constexpr int kPassiveFrames = 1000;

int remember_log_frames(void* frames, sqlite3*, const char*, int count) {
  *static_cast<int*>(frames) = count;
  return SQLITE_OK;
}

}  // namespace

SqliteWriter::SqliteWriter(const std::string& path) : connection_(path) {
  sqlite3_wal_hook(connection_.handle(), &remember_log_frames, &log_frames_);
  thread_ = std::thread([this] { serve(); });
}

SqliteWriter::~SqliteWriter() {
  {
    std::lock_guard lock(mutex_);
    stopping_ = true;
  }
  queued_.notify_all();
  thread_.join();
}

void SqliteWriter::run(const Work& work) {
  if (std::this_thread::get_id() == thread_.get_id()) {
    work(connection_);  // a write inside a write: already in the writer's transaction
    return;
  }
  Job job;
  job.work = &work;
  std::unique_lock lock(mutex_);
  queue_.push_back(&job);
  queued_.notify_one();
  finished_.wait(lock, [&] { return job.done; });
  if (job.error) std::rethrow_exception(job.error);
}

void SqliteWriter::serve() {
  std::vector<Job*> batch;
  for (;;) {
    {
      std::unique_lock lock(mutex_);
      queued_.wait(lock, [&] { return stopping_ || !queue_.empty(); });
      if (queue_.empty()) return;  // stopping, and nothing is left to write
      while (!queue_.empty() && batch.size() < kMostPerCommit) {
        batch.push_back(queue_.front());
        queue_.pop_front();
      }
    }
    commit(batch);
    {
      std::lock_guard lock(mutex_);
      for (Job* job : batch) job->done = true;
    }
    finished_.notify_all();
    batch.clear();
    keep_log_small();
  }
}

void SqliteWriter::commit(const std::vector<Job*>& batch) {
  const auto fail_all = [&](std::exception_ptr error) {
    for (Job* job : batch) job->error = error;
  };
  try {
    connection_.begin(TransactionKind::Write);
  } catch (...) {
    return fail_all(std::current_exception());
  }
  for (Job* job : batch) {
    try {
      connection_.query("SAVEPOINT one_write").run();
      (*job->work)(connection_);
      connection_.query("RELEASE one_write").run();
    } catch (...) {
      job->error = std::current_exception();
      try {
        connection_.query("ROLLBACK TO one_write").run();
        connection_.query("RELEASE one_write").run();
      } catch (...) {
        // The whole transaction is gone (SQLite rolls back by itself on some errors): none of
        // the writes before this one happened either.
        connection_.rollback();
        return fail_all(std::current_exception());
      }
    }
  }
  try {
    connection_.commit();
  } catch (...) {
    connection_.rollback();
    fail_all(std::current_exception());
  }
}

void SqliteWriter::keep_log_small() {
  sqlite3* db = connection_.handle();
  if (log_frames_ >= restart_at_) {
    // Readers hold their snapshot for one statement, and no commit can come while the writer
    // is here, so they leave the log soon; if they do not in time, a later commit tries again.
    // The log starts again from its beginning, in the file as it is (journal_size_limit cuts
    // it back): writes over a file that is already there cost less to sync than growing it.
    sqlite3_busy_timeout(db, kReaderWaitMs);
    int frames = 0;
    int copied = 0;
    if (sqlite3_wal_checkpoint_v2(db, "main", SQLITE_CHECKPOINT_RESTART, &frames, &copied) ==
        SQLITE_OK) {
      log_frames_ = 0;
      restart_at_ = kRestartFrames;
    } else {
      restart_at_ = log_frames_ + kPassiveFrames;  // not at every commit while readers crowd
    }
    sqlite3_busy_timeout(db, SqliteConnection::kBusyTimeoutMs);
  } else if (log_frames_ >= kPassiveFrames) {
    sqlite3_wal_checkpoint_v2(db, "main", SQLITE_CHECKPOINT_PASSIVE, nullptr, nullptr);
  }
}

}  // namespace codeswap
