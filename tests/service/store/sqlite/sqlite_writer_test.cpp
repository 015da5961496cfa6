// The SQLite store's one writer: writes handed in together commit together, a failed one is
// undone alone, and the write-ahead log stays small while readers never pause.

#include "service/store/sqlite/sqlite_writer.h"

#include <gtest/gtest.h>
#include <stdlib.h>

#include <atomic>
#include <barrier>
#include <filesystem>
#include <stdexcept>
#include <thread>
#include <vector>

#include "service/store/sqlite/sqlite_store.h"

namespace codeswap {
namespace {

class SqliteWriterTest : public ::testing::Test {
 protected:
  void SetUp() override {
    std::string pattern = (std::filesystem::temp_directory_path() / "codeswap-writer-XXXXXX");
    folder_ = mkdtemp(pattern.data());
    path_ = (folder_ / "store.db").string();
    pool_ = open_sqlite_store(path_);
    pool_->write([](StoreConnection& connection) {
      connection.execute("CREATE TABLE notes (id INTEGER PRIMARY KEY, body BLOB NOT NULL)");
    });
  }
  void TearDown() override {
    pool_.reset();
    std::filesystem::remove_all(folder_);
  }
  std::int64_t count(const std::string& sql) {
    auto connection = pool_->acquire();
    auto query = connection->query(sql);
    return query.next() ? query.int64(0) : -1;
  }
  void add_note(int id, int bytes = 10) {
    pool_->write([&](StoreConnection& connection) {
      connection.query("INSERT INTO notes (id, body) VALUES (?1, zeroblob(?2))")
          .bind(1, std::int64_t{id})
          .bind(2, std::int64_t{bytes})
          .run();
    });
  }

  std::filesystem::path folder_;
  std::string path_;
  std::unique_ptr<ConnectionPool> pool_;
};

TEST_F(SqliteWriterTest, WritesHandedInTogetherAreEachCommittedOrUndoneOnTheirOwn) {
  constexpr int kWriters = 24;
  struct Case {
    const char* what;
    bool fails;  // throws after its insert
    bool twice;  // inserts its id twice: SQLite refuses the second
  };
  const Case cases[] = {
      {"plain", false, false}, {"throws after writing", true, false}, {"refused", false, true}};
  std::vector<int> outcome(kWriters, -1);  // 1 answered, 0 thrown
  std::barrier start_line(kWriters);
  std::vector<std::thread> threads;
  for (int i = 0; i < kWriters; ++i) {
    threads.emplace_back([&, i] {
      const Case& c = cases[i % std::size(cases)];
      start_line.arrive_and_wait();
      try {
        pool_->write([&](StoreConnection& connection) {
          connection.query("INSERT INTO notes (id, body) VALUES (?1, x'00')")
              .bind(1, std::int64_t{i})
              .run();
          if (c.twice) {
            connection.query("INSERT INTO notes (id, body) VALUES (?1, x'00')")
                .bind(1, std::int64_t{i})
                .run();
          }
          if (c.fails) throw std::runtime_error("no");
        });
        outcome[i] = 1;
      } catch (const std::exception&) {
        outcome[i] = 0;
      }
    });
  }
  for (auto& thread : threads) thread.join();
  for (int i = 0; i < kWriters; ++i) {
    const Case& c = cases[i % std::size(cases)];
    SCOPED_TRACE(std::string(c.what) + " " + std::to_string(i));
    const bool kept = !c.fails && !c.twice;
    EXPECT_EQ(outcome[i], kept ? 1 : 0);
    EXPECT_EQ(count("SELECT COUNT(*) FROM notes WHERE id = " + std::to_string(i)), kept ? 1 : 0);
  }
}

TEST_F(SqliteWriterTest, AWriteInsideAWriteJoinsIt) {
  pool_->write([&](StoreConnection& connection) {
    connection.execute("INSERT INTO notes (id, body) VALUES (1, x'00')");
    pool_->write([](StoreConnection& inner) {
      inner.execute("INSERT INTO notes (id, body) VALUES (2, x'00')");
    });
  });
  EXPECT_EQ(count("SELECT COUNT(*) FROM notes"), 2);
}

TEST_F(SqliteWriterTest, TheLogStaysSmallWhileReadersNeverPause) {
  constexpr int kPage = 4096;
  std::atomic<bool> writing{true};
  std::atomic<long> reads{0};
  std::atomic<int> next{0};
  std::vector<std::thread> readers;
  for (int r = 0; r < 4; ++r) {
    readers.emplace_back([&] {
      // Short reads, as requests make them, one after the other without a pause.
      auto connection = pool_->acquire();
      for (std::int64_t id = 0; writing; id = (id + 7) % (next + 1)) {
        auto query = connection->query("SELECT length(body) FROM notes WHERE id = ?1");
        query.bind(1, id);
        query.next();
        ++reads;
      }
    });
  }
  // Each note of a page takes about two pages of the log: three times the log the writer lets
  // grow, from a few writers at a time.
  const int notes = 3 * SqliteWriter::kRestartFrames / 2;
  std::uintmax_t largest = 0;
  std::vector<std::thread> writers;
  for (int w = 0; w < 4; ++w) {
    writers.emplace_back([&] {
      for (int id; (id = next++) < notes;) add_note(id, kPage);
    });
  }
  while (next < notes) {
    std::error_code absent;
    const auto size = std::filesystem::file_size(path_ + "-wal", absent);
    if (!absent) largest = std::max(largest, size);
    std::this_thread::yield();
  }
  for (auto& thread : writers) thread.join();
  writing = false;
  for (auto& thread : readers) thread.join();
  EXPECT_GT(reads.load(), 0);
  EXPECT_EQ(count("SELECT COUNT(*) FROM notes"), notes);
  // The log reached the size at which the writer starts it again, and no further than a few
  // commits past it.
  EXPECT_LT(largest, std::uintmax_t{2} * SqliteWriter::kRestartFrames * (kPage + 24));
  EXPECT_LT(std::filesystem::file_size(path_ + "-wal"),
            std::uintmax_t{2} * SqliteWriter::kRestartFrames * (kPage + 24));
}

}  // namespace
}  // namespace codeswap
