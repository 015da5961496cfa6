#include "service/rate_limiter.h"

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

TEST(RateLimiter, ZeroTurnsItOff) {
  ManualClock clock;
  RateLimiter limiter(clock, 0, 3600);
  for (int i = 0; i < 1000; ++i) ASSERT_TRUE(limiter.allow("a"));
}

}  // namespace
}  // namespace codeswap
