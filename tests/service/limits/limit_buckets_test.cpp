// The rate limits count alike in memory and in a store (SQLite or PostgreSQL), where several
// instances share their buckets.

#include <gtest/gtest.h>
#include <stdlib.h>

#include <atomic>
#include <barrier>
#include <filesystem>
#include <memory>
#include <thread>
#include <vector>

#include "service/limits/memory_limit_buckets.h"
#include "service/limits/stored_limit_buckets.h"
#include "service/store/postgres/postgres_store.h"
#include "service/store/sqlite/sqlite_store.h"
#include "tests/service/postgres_server_fixture.h"

namespace codeswap {
namespace {

enum class Where { Memory, Sqlite, Postgres };

// Lets the other threads run whenever a bucket reads the time, so that racing charges
// interleave between their steps.
class YieldingClock : public ManualClock {
 public:
  std::int64_t now_seconds() const override {
    std::this_thread::yield();
    return ManualClock::now_seconds();
  }
};

class LimitBucketsTest : public ::testing::TestWithParam<Where> {
 protected:
  static constexpr int kRacers = 16;

  void TearDown() override {
    buckets_.reset();
    pool_.reset();
    if (!folder_.empty()) std::filesystem::remove_all(folder_);
  }
  // Buckets for these limits, numbered in their order.
  LimitBuckets& buckets(std::initializer_list<BucketLimit> limits, std::size_t max_keys) {
    switch (GetParam()) {
      case Where::Memory:
        buckets_ = std::make_unique<MemoryLimitBuckets>(clock, limits, max_keys);
        return *buckets_;
      case Where::Sqlite: {
        std::string pattern = (std::filesystem::temp_directory_path() / "codeswap-limits-XXXXXX");
        folder_ = mkdtemp(pattern.data());
        pool_ = open_sqlite_store((folder_ / "limits.db").string());
        break;
      }
      case Where::Postgres:
        pool_ = open_postgres_store(PostgresTestServer::instance().new_database(), kRacers);
        break;
    }
    buckets_ = std::make_unique<StoredLimitBuckets>(*pool_, clock, limits, max_keys);
    return *buckets_;
  }
  static bool allow(LimitBuckets& buckets, int limit, const std::string& key) {
    return buckets.charge_all({{limit, key}}, nullptr);
  }

  YieldingClock clock;

 private:
  std::filesystem::path folder_;
  std::unique_ptr<ConnectionPool> pool_;
  std::unique_ptr<LimitBuckets> buckets_;
};

TEST_P(LimitBucketsTest, AllowTheLimitPerPeriodAndRefillEvenly) {
  LimitBuckets& limits = buckets({{"hourly", 4, 3600}, {"off", 0, 3600}}, 100);
  for (int i = 0; i < 4; ++i) EXPECT_TRUE(allow(limits, 0, "a")) << i;
  EXPECT_FALSE(allow(limits, 0, "a"));
  EXPECT_FALSE(limits.has_room(0, "a", nullptr));
  EXPECT_TRUE(allow(limits, 0, "b"));  // keys are counted apart
  clock.advance_seconds(899);
  EXPECT_FALSE(allow(limits, 0, "a"));
  clock.advance_seconds(1);  // a quarter of the period gives one back
  EXPECT_TRUE(limits.has_room(0, "a", nullptr));
  EXPECT_TRUE(allow(limits, 0, "a"));
  EXPECT_FALSE(allow(limits, 0, "a"));
  clock.advance_seconds(10 * 3600);  // never more than the limit saved up
  for (int i = 0; i < 4; ++i) EXPECT_TRUE(allow(limits, 0, "a")) << i;
  EXPECT_FALSE(allow(limits, 0, "a"));
  for (int i = 0; i < 100; ++i) ASSERT_TRUE(allow(limits, 1, "a"));  // 0 turns a limit off
}

TEST_P(LimitBucketsTest, RefuseNewKeysWhileFullOfKeysStillCounting) {
  LimitBuckets& limits = buckets({{"hourly", 2, 3600}}, 3);
  for (const char* key : {"a", "b", "c"}) EXPECT_TRUE(allow(limits, 0, key)) << key;
  EXPECT_FALSE(limits.has_room(0, "d", nullptr));
  EXPECT_FALSE(allow(limits, 0, "d"));
  EXPECT_TRUE(allow(limits, 0, "a"));  // keys already counted go on as before
  EXPECT_FALSE(allow(limits, 0, "a"));
  clock.advance_seconds(1800);  // "b" and "c" have refilled and make room; "a" has not
  EXPECT_TRUE(allow(limits, 0, "d"));
  EXPECT_TRUE(allow(limits, 0, "e"));
  EXPECT_FALSE(allow(limits, 0, "f"));
}

TEST_P(LimitBucketsTest, ChargeAllCountsNothingWhenOneRefuses) {
  LimitBuckets& limits = buckets({{"wide", 3, 3600}, {"narrow", 1, 3600}}, 100);
  const std::string network = "net";
  EXPECT_TRUE(limits.charge_all({{0, network}, {1, "first"}}, nullptr));
  for (int i = 0; i < 3; ++i)
    EXPECT_FALSE(limits.charge_all({{0, network}, {1, "first"}}, nullptr));
  EXPECT_TRUE(limits.charge_all({{0, network}, {1, "second"}}, nullptr));
  EXPECT_TRUE(allow(limits, 0, network));  // the refused calls left the third event in place
  EXPECT_FALSE(allow(limits, 0, network));
}

TEST_P(LimitBucketsTest, RacingChargesPassExactlyTheLimitAndChargeOnlyThose) {
  constexpr int kLimit = 3;
  // The wide bucket has room for every racer the narrow one lets through, and more.
  LimitBuckets& limits = buckets({{"narrow", kLimit, 3600}, {"wide", 2 * kLimit, 3600}}, 1000);
  for (int round = 0; round < 20; ++round) {
    const std::string key = "client-" + std::to_string(round);
    std::atomic<int> passed{0};
    std::barrier line(kRacers);
    std::vector<std::thread> racers;
    for (int i = 0; i < kRacers; ++i) {
      racers.emplace_back([&] {
        line.arrive_and_wait();
        if (limits.charge_all({{0, key}, {1, key}}, nullptr)) ++passed;
      });
    }
    for (auto& racer : racers) racer.join();
    EXPECT_EQ(passed.load(), kLimit) << key;
    // The refused racers took nothing from the wide bucket.
    int left = 0;
    for (int i = 0; i < 2 * kLimit; ++i) left += allow(limits, 1, key) ? 1 : 0;
    EXPECT_EQ(left, kLimit) << key;
  }
}

INSTANTIATE_TEST_SUITE_P(Limits, LimitBucketsTest,
                         ::testing::Values(Where::Memory, Where::Sqlite, Where::Postgres),
                         [](const ::testing::TestParamInfo<Where>& info) {
                           return info.param == Where::Memory   ? "Memory"
                                  : info.param == Where::Sqlite ? "Sqlite"
                                                                : "Postgres";
                         });

}  // namespace
}  // namespace codeswap
