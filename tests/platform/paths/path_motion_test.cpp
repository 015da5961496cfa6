/*
 * Steps a PathMotion along a straight 200-pixel path and checks where it stands and when step()
 * reports an end. Position is a fraction of the length, so a speed in pixels per step is divided
 * by 200 here.
 */
#include "platform/paths/path_motion.h"

#include <gtest/gtest.h>

namespace platform {
namespace {

PathAsset straight_200() {
  PathAsset p;
  p.points = {{100, 50}, {300, 50}};
  return p;
}

TEST(PathMotion, RelativeRunStartsAtTheOriginAndReportsTheEnd) {
  PathMotion m;
  m.start(straight_200(), 10, false, 0, 0);
  int ends = 0, frame_of_end = -1;
  for (int frame = 1; frame <= 25; ++frame) {
    if (m.step()) {
      ++ends;
      if (frame_of_end < 0) frame_of_end = frame;
    }
    if (frame == 10) {
      EXPECT_NEAR(m.position, 0.5, 1e-12);
      EXPECT_NEAR(m.point().x, 100, 1e-9);  // the path's start moved to the origin (0, 0)
      EXPECT_NEAR(m.point().y, 0, 1e-9);
    }
  }
  EXPECT_EQ(frame_of_end, 20);  // 200 pixels at 10 a frame
  EXPECT_EQ(ends, 1);
  // The run wraps at frame 20, and the five steps left add 10 / 200 each: 5 * 0.05 = 0.25.
  EXPECT_NEAR(m.position, 0.25, 1e-9);  // carried on from the start
}

TEST(PathMotion, AbsoluteBackwardRunStartsAtTheEndAndReportsTheStart) {
  PathMotion m;
  m.start(straight_200(), -50, true, 0, 0);
  EXPECT_NEAR(m.point().x, 300, 1e-9);
  EXPECT_FALSE(m.step());
  EXPECT_NEAR(m.point().x, 250, 1e-9);
  EXPECT_FALSE(m.step());
  EXPECT_FALSE(m.step());
  // Each step takes 50 / 200 = 0.25 off the starting 1, so the fourth reaches 0, reports it and
  // puts the position back to 1.
  EXPECT_TRUE(m.step());
  EXPECT_NEAR(m.position, 1, 1e-12);
}

TEST(PathMotion, StillOrStoppedRunsNeverEnd) {
  PathMotion still;
  still.start(straight_200(), 0, true, 0, 0);
  PathMotion stopped;
  // At 500 a step this run would pass the end at once, so its silence is due to stop().
  stopped.start(straight_200(), 500, true, 0, 0);
  stopped.stop();
  PathMotion nowhere;
  nowhere.start(PathAsset{}, 10, true, 0, 0);
  for (int i = 0; i < 100; ++i) {
    EXPECT_FALSE(still.step());
    EXPECT_FALSE(stopped.step());
    EXPECT_FALSE(nowhere.step());
  }
}

}  // namespace
}  // namespace platform
