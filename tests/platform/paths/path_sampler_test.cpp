/*
 * Checks that a path is sampled by a position measured along its length, for polylines and smooth
 * curves, open and closed. Tests build a PathAsset, construct a sampler from it and compare points
 * with values worked out by geometry; the last one uses named paths from the asset store. Open
 * paths hold their ends outside 0 to 1, while closed ones wrap.
 */
#include "platform/paths/path_sampler.h"

#include <gtest/gtest.h>

#include <cmath>

#include "platform/assets/asset_store.h"

namespace platform {
namespace {

PathAsset make_path(std::vector<std::pair<double, double>> points, bool smooth, bool closed) {
  PathAsset p;
  p.name = "test_path";
  p.number = 0;
  p.smooth = smooth;
  p.closed = closed;
  p.points = std::move(points);
  return p;
}

struct Expected {
  double position, x, y;
};

void expect_points(const PathSampler& s, const std::vector<Expected>& table) {
  for (const Expected& e : table) {
    const PathPoint p = s.at(e.position);
    EXPECT_NEAR(p.x, e.x, 1e-9) << "at " << e.position;
    EXPECT_NEAR(p.y, e.y, 1e-9) << "at " << e.position;
  }
}

TEST(PathSampler, PolylinePositionsGoByLengthNotByPoint) {
  // An L of a long leg and a short one: half the length lies inside the first leg.
  const PathSampler s(make_path({{0, 0}, {300, 0}, {300, 100}}, false, false));
  EXPECT_DOUBLE_EQ(s.length(), 400);
  // 0.5 is 200 of 400 pixels, at (200, 0); going by point number it would be the corner (300, 0).
  // 0.875 is 350 pixels, 50 into the short leg.
  expect_points(s, {{0, 0, 0}, {0.5, 200, 0}, {0.75, 300, 0}, {1, 300, 100}, {0.875, 300, 50}});
}

TEST(PathSampler, OpenPathHoldsItsEndsOutsideZeroToOne) {
  const PathSampler s(make_path({{10, 20}, {110, 20}}, false, false));
  expect_points(s, {{-0.5, 10, 20}, {1.5, 110, 20}, {7, 110, 20}});
}

TEST(PathSampler, ClosedPathRunsBackToItsStartAndWraps) {
  const PathSampler s(make_path({{0, 0}, {100, 0}, {100, 100}, {0, 100}}, false, true));
  EXPECT_DOUBLE_EQ(s.length(), 400);
  // The closing side brings the length from 300 to 400. Wrapping keeps the fraction: 1.25 acts as
  // 0.25, which is 100 pixels along, and -0.25 as 0.75, which is 300 along at (0, 100).
  expect_points(s, {{0, 0, 0},
                    {0.5, 100, 100},
                    {0.875, 0, 50},  // on the closing side
                    {1, 0, 0},
                    {1.25, 100, 0},
                    {-0.25, 0, 100}});
}

TEST(PathSampler, SmoothPathPassesThroughItsEnds) {
  const PathSampler s(make_path({{0, 40}, {40, 12}, {80, 0}, {120, 12}, {160, 40}}, true, false));
  const PathPoint start = s.at(0), end = s.at(1);
  EXPECT_NEAR(start.x, 0, 1e-9);
  EXPECT_NEAR(start.y, 40, 1e-9);
  EXPECT_NEAR(end.x, 160, 1e-9);
  EXPECT_NEAR(end.y, 40, 1e-9);
  // Symmetric points: the middle of the length is the top of the arch.
  const PathPoint mid = s.at(0.5);
  // The middle depends on the measured length of the curve, so it is allowed 0.01 where the ends
  // are held to 1e-9.
  EXPECT_NEAR(mid.x, 80, 0.01);
  EXPECT_NEAR(mid.y, 0, 0.01);
  EXPECT_GT(s.length(), 160);  // longer than the chord
}

TEST(PathSampler, SmoothStraightPointsStayStraight) {
  const PathSampler s(make_path({{0, 0}, {50, 0}, {100, 0}, {150, 0}}, true, false));
  EXPECT_NEAR(s.length(), 150, 1e-6);
  expect_points(s, {{0, 0, 0}, {0.5, 75, 0}, {1, 150, 0}});
}

TEST(PathSampler, SmoothClosedCircleKeepsItsRadius) {
  // Twelve points on a circle of radius 160 about (160, 160).
  std::vector<std::pair<double, double>> points;
  for (int i = 0; i < 12; ++i) {
    const double t = i * 2 * M_PI / 12;
    points.emplace_back(160 + 160 * std::cos(t), 160 + 160 * std::sin(t));
  }
  const PathSampler s(make_path(points, true, true));
  // The circumference is about 1005, so 1% allows about 10. Straight sides between the twelve
  // points would add up to about 994 and fail.
  EXPECT_NEAR(s.length(), 2 * M_PI * 160, 2 * M_PI * 160 * 0.01);
  // Steps of 0.05 land mostly between the points, where a straight side would dip to about 154.5
  // from the centre, outside the tolerance of 2.
  for (double pos = 0; pos <= 1; pos += 0.05) {
    const PathPoint p = s.at(pos);
    EXPECT_NEAR(std::hypot(p.x - 160, p.y - 160), 160, 2) << "at " << pos;
  }
  const PathPoint a = s.at(0), b = s.at(1);
  EXPECT_NEAR(a.x, b.x, 1e-9);
  EXPECT_NEAR(a.y, b.y, 1e-9);
  const PathPoint half = s.at(0.5);  // opposite the start
  EXPECT_NEAR(half.x, 0, 1.5);
  EXPECT_NEAR(half.y, 160, 1.5);
}

TEST(PathSampler, DegeneratePathsGiveAPointAndNoLength) {
  const PathSampler empty(make_path({}, true, true));
  // With no length there is nothing to divide a position by, so these paths need an answer of
  // their own: the origin without points, otherwise the one place they hold.
  EXPECT_EQ(empty.length(), 0);
  expect_points(empty, {{0.5, 0, 0}});
  const PathSampler one(make_path({{7, 9}}, false, true));
  EXPECT_EQ(one.length(), 0);
  expect_points(one, {{0, 7, 9}, {0.5, 7, 9}, {1, 7, 9}});
  const PathSampler repeated(make_path({{5, 5}, {5, 5}, {5, 5}}, true, false));
  EXPECT_EQ(repeated.length(), 0);
  expect_points(repeated, {{0.3, 5, 5}});
  // NaN compares false with any bound, so clamping by comparison alone would let it through.
  EXPECT_EQ(one.at(std::nan("")).x, 7);
}

TEST(PathSampler, EveryManifestPathStartsAtItsFirstPointAndHasALength) {
  AssetStore store;
  // The font directories are left empty because paths need no fonts.
  ASSERT_TRUE(store.load(AssetStore::default_dir(), {})) << store.error();
  for (const char* name : {"pth_wave", "pth_arc", "pth_circle"}) {
    const PathAsset* path = store.path(store.path_number(name));
    ASSERT_NE(path, nullptr) << name;
    const PathSampler s(*path);
    EXPECT_GT(s.length(), 0) << name;
    EXPECT_NEAR(s.at(0).x, path->points.front().first, 1e-9) << name;
    EXPECT_NEAR(s.at(0).y, path->points.front().second, 1e-9) << name;
    // A closed path ends where it began, so position 1 is compared with its first point.
    const auto& last = path->closed ? path->points.front() : path->points.back();
    EXPECT_NEAR(s.at(1).x, last.first, 1e-9) << name;
    EXPECT_NEAR(s.at(1).y, last.second, 1e-9) << name;
  }
}

}  // namespace
}  // namespace platform
