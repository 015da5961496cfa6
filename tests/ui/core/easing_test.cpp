#include "ui/core/easing.h"

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

namespace ui {
namespace {

constexpr double b = 5, c = 200, d = 30;

TEST(Easing, EveryCurveStartsAtItsStartAndTheCompleteOnesEndOnTheChange) {
  for (int type = 0; type <= 40; ++type) {
    SCOPED_TRACE(type);
    if (type != 40) {
      EXPECT_NEAR(ease(type, 0, b, c, d), b, 1e-9);
    }
    if (type == 21 || type == 24 || type == 40) continue;
    EXPECT_NEAR(ease(type, d, b, c, d), b + c, 1e-9);
  }
}

TEST(Easing, TheCurvesThatFallShortFallShortByTheirCorrections) {
  EXPECT_DOUBLE_EQ(ease(21, d, b, c, d), b + 0.999 * c);
  EXPECT_DOUBLE_EQ(ease(24, d, b, c, d), b + 0.9995 * c);
  // Our own exponential out ignores the start: from 0 to one unit short of the change.
  EXPECT_DOUBLE_EQ(ease(40, 0, 0, 200, d), 0);
  EXPECT_DOUBLE_EQ(ease(40, d, 0, 200, d), 199);
  double last = 0;
  for (int t = 1; t <= d; ++t) {
    const double v = ease(40, t, 0, 200, d);
    EXPECT_GT(v, last) << t;
    last = v;
  }
}

TEST(Easing, OwnExponentialOutEndsOnAChangeUnderOneUnitWithoutLeavingIt) {
  for (double change : {0.5, -0.5, 0.999, -0.25}) {
    SCOPED_TRACE(change);
    EXPECT_DOUBLE_EQ(ease(40, d, 0, change, d), change);
    for (int t = 0; t <= d; ++t) {
      const double v = ease(40, t, 0, change, d);
      EXPECT_GE(v * change, 0) << "moved away at " << t;
      EXPECT_LE(std::fabs(v), std::fabs(change)) << "passed it at " << t;
    }
  }
}

TEST(Easing, TimesBeforeTheStartWaitAtTheStartAndAfterTheEndStayAtTheEnd) {
  for (int type = 0; type <= 40; ++type) {
    SCOPED_TRACE(type);
    EXPECT_EQ(ease(type, -5, b, c, d), ease(type, 0, b, c, d));
    EXPECT_EQ(ease(type, d + 5, b, c, d), ease(type, d, b, c, d));
  }
}

TEST(Easing, ExponentialInOutAndElasticCurvesAreExactAtBothEnds) {
  for (int type : {23, 29, 30, 31, 32}) {
    SCOPED_TRACE(type);
    EXPECT_EQ(ease(type, 0, b, c, d), b);
    EXPECT_EQ(ease(type, d, b, c, d), b + c);
  }
  // The out-in halves meet exactly in the middle.
  EXPECT_EQ(ease(24, d / 2, b, c, d), b + c / 2);
  EXPECT_EQ(ease(32, d / 2, b, c, d), b + c / 2);
}

TEST(Easing, BounceInOutRunsWithoutAJumpThroughTheMiddle) {
  EXPECT_DOUBLE_EQ(ease(39, d / 2, b, c, d), b + c / 2);
  EXPECT_NEAR(ease(39, d / 2 - 1e-9, b, c, d), b + c / 2, 1e-6);
  double last = ease(39, 0, b, c, d);
  for (int i = 1; i <= 3000; ++i) {
    const double v = ease(39, d * i / 3000, b, c, d);
    EXPECT_LT(std::fabs(v - last), 0.01 * c) << "at " << d * i / 3000;
    last = v;
  }
}

TEST(Easing, NamedShapesAndTheLinearFallback) {
  struct Case {
    int type;
    double t, expected;
  };
  // Over 0..100 in 40 frames.
  const Case cases[] = {
      {0, 10, 25},   {41, 10, 25},  {-3, 10, 25},
      {1, 20, 25},   {2, 20, 75},   {3, 10, 12.5},
      {4, 10, 37.5}, {5, 20, 12.5}, {18, 20, 100 * std::sin(std::numbers::pi / 4)},
      {37, 40, 100}, {38, 0, 0},    {33, 40, 100},
      {34, 40, 100}, {35, 20, 50},  {19, 20, 50},
  };
  for (const Case& k : cases)
    EXPECT_NEAR(ease(k.type, k.t, 0, 100, 40), k.expected, 1e-9) << "curve " << k.type;
  // The back curves overshoot: in dips below the start, out passes the end.
  EXPECT_LT(ease(33, 10, 0, 100, 40), 0);
  EXPECT_GT(ease(34, 30, 0, 100, 40), 100);
}

TEST(Easing, ACurveWithoutLengthIsAtItsEnd) {
  for (int type = 0; type <= 40; ++type) {
    const double v = ease(type, 0, 0, 100, 0);
    EXPECT_TRUE(std::isfinite(v)) << type;
  }
  EXPECT_EQ(ease(0, 0, 0, 100, 0), 100);
}

}  // namespace
}  // namespace ui
