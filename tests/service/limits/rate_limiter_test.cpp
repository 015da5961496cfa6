#include "service/limits/rate_limiter.h"

#include <gtest/gtest.h>

namespace codeswap {
namespace {

TEST(RateLimiter, AllowsTheLimitPerWindowAndRefillsEvenly) {
  ManualClock clock;
  RateLimiter limiter(clock, 4, 3600);
  for (int i = 0; i < 4; ++i) EXPECT_TRUE(limiter.allow("a")) << i;
  EXPECT_FALSE(limiter.allow("a"));
  EXPECT_TRUE(limiter.allow("b"));  // keys are counted apart
  clock.advance_seconds(899);
  EXPECT_FALSE(limiter.allow("a"));
  clock.advance_seconds(1);  // a quarter of the window gives one back
  EXPECT_TRUE(limiter.allow("a"));
  EXPECT_FALSE(limiter.allow("a"));
  clock.advance_seconds(10 * 3600);  // never more than the limit saved up
  for (int i = 0; i < 4; ++i) EXPECT_TRUE(limiter.allow("a")) << i;
  EXPECT_FALSE(limiter.allow("a"));
}

TEST(RateLimiter, RefusesNewKeysWhileFullOfKeysStillCounting) {
  ManualClock clock;
  RateLimiter limiter(clock, 2, 3600, 3);
  for (const char* key : {"a", "b", "c"}) EXPECT_TRUE(limiter.allow(key)) << key;
  EXPECT_FALSE(limiter.has_room("d"));
  EXPECT_FALSE(limiter.allow("d"));
  EXPECT_TRUE(limiter.allow("a"));  // keys already counted go on as before
  EXPECT_FALSE(limiter.allow("a"));
  clock.advance_seconds(1800);  // "b" and "c" have refilled and make room; "a" has not
  EXPECT_TRUE(limiter.allow("d"));
  EXPECT_TRUE(limiter.allow("e"));
  EXPECT_FALSE(limiter.allow("f"));

  // A full table is swept for a new key without waiting for the next regular sweep.
  RateLimiter quick(clock, 1, 10, 2);
  EXPECT_TRUE(quick.allow("a"));
  EXPECT_TRUE(quick.allow("b"));
  EXPECT_FALSE(quick.allow("c"));
  clock.advance_seconds(10);
  EXPECT_TRUE(quick.allow("c"));
}

TEST(RateLimiter, AllowAllCountsNothingWhenOneRefuses) {
  ManualClock clock;
  RateLimiter wide(clock, 3, 3600);
  RateLimiter narrow(clock, 1, 3600);
  const std::string network = "net";
  const std::string first = "first";
  const std::string second = "second";
  EXPECT_TRUE(RateLimiter::allow_all({{wide, network}, {narrow, first}}));
  for (int i = 0; i < 3; ++i)
    EXPECT_FALSE(RateLimiter::allow_all({{wide, network}, {narrow, first}}));
  EXPECT_TRUE(RateLimiter::allow_all({{wide, network}, {narrow, second}}));
  EXPECT_TRUE(wide.allow(network));  // the refused calls left the third event in place
  EXPECT_FALSE(wide.allow(network));
}

TEST(RateLimiter, ZeroTurnsItOff) {
  ManualClock clock;
  RateLimiter limiter(clock, 0, 3600);
  for (int i = 0; i < 1000; ++i) ASSERT_TRUE(limiter.allow("a"));
}

}  // namespace
}  // namespace codeswap
