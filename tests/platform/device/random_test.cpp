/*
 * Checks that Random repeats its sequence for a given seed and that integer ranges include both
 * ends while real ranges exclude the upper one.
 */
#include "platform/device/random.h"

#include <gtest/gtest.h>

#include <set>

namespace {

using platform::Random;

TEST(Random, SameSeedGivesTheSameSequence) {
  Random a(42), b(42), c(43);
  bool differs = false;
  for (int i = 0; i < 100; ++i) {
    const int64_t value = a.integer_between(-1000, 1000);
    EXPECT_EQ(value, b.integer_between(-1000, 1000));
    // Once differs is true the || skips the draw from c, so c falls behind a and b; that is fine
    // because c is not used again.
    differs = differs || value != c.integer_between(-1000, 1000);
  }
  EXPECT_TRUE(differs);
  a.seed(7);
  b.seed(7);
  EXPECT_EQ(a.real_below(1), b.real_below(1));
}

TEST(Random, RangesIncludeTheirEndsAndNothingBeyond) {
  Random random(1);
  std::set<int64_t> up_to, between, negative;
  // With at most five possible values, 2000 draws are ample to hit each of them, and the fixed
  // seed keeps the outcome the same from run to run.
  for (int i = 0; i < 2000; ++i) {
    up_to.insert(random.integer_up_to(4));
    // Bounds given in reverse mean the same range, 7 to 10, and the negative limit below counts
    // from 0 down to -2.
    between.insert(random.integer_between(10, 7));
    negative.insert(random.integer_up_to(-2));
    const double real = random.real_below(3.5);
    EXPECT_GE(real, 0.0);
    EXPECT_LT(real, 3.5);
    const double ranged = random.real_between(-2, 2);
    EXPECT_GE(ranged, -2.0);
    EXPECT_LT(ranged, 2.0);
  }
  EXPECT_EQ(up_to, (std::set<int64_t>{0, 1, 2, 3, 4}));
  EXPECT_EQ(between, (std::set<int64_t>{7, 8, 9, 10}));
  EXPECT_EQ(negative, (std::set<int64_t>{-2, -1, 0}));
  EXPECT_EQ(random.integer_up_to(0), 0);
}

}  // namespace
