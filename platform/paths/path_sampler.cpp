#include "platform/paths/path_sampler.h"

#include <algorithm>
#include <cmath>

namespace platform {

namespace {

// Pieces per span between two points of a smooth path: enough that the flattened curve is
// within a fraction of a pixel of the true one at the sizes our screens use.
constexpr int kPiecesPerSpan = 24;

PathPoint catmull_rom(const PathPoint& p0, const PathPoint& p1, const PathPoint& p2,
                      const PathPoint& p3, double t) {
  const double t2 = t * t, t3 = t2 * t;
  const auto blend = [&](double a, double b, double c, double d) {
    return 0.5 *
           (2 * b + (c - a) * t + (2 * a - 5 * b + 4 * c - d) * t2 + (3 * b - a - 3 * c + d) * t3);
  };
  return {blend(p0.x, p1.x, p2.x, p3.x), blend(p0.y, p1.y, p2.y, p3.y)};
}

}  // namespace

PathSampler::PathSampler(const PathAsset& path) : closed_(path.closed) {
  std::vector<PathPoint> points;
  points.reserve(path.points.size());
  for (const auto& [x, y] : path.points) points.push_back({x, y});
  if (points.empty()) return;

  const int n = static_cast<int>(points.size());
  const bool closed = closed_ && n >= 2;
  const int spans = closed ? n : n - 1;
  line_.push_back(points[0]);
  if (!path.smooth || n < 3) {
    for (int i = 1; i < n; ++i) line_.push_back(points[i]);
    if (closed) line_.push_back(points[0]);
  } else {
    // The point before the first and after the last: on a closed path its neighbours round
    // the loop; on an open one the end span mirrored, so the curve leaves its ends straight.
    const auto point = [&](int i) -> PathPoint {
      if (closed) return points[((i % n) + n) % n];
      if (i < 0) return {2 * points[0].x - points[1].x, 2 * points[0].y - points[1].y};
      if (i >= n)
        return {2 * points[n - 1].x - points[n - 2].x, 2 * points[n - 1].y - points[n - 2].y};
      return points[i];
    };
    for (int s = 0; s < spans; ++s) {
      const PathPoint p0 = point(s - 1), p1 = point(s), p2 = point(s + 1), p3 = point(s + 2);
      for (int k = 1; k <= kPiecesPerSpan; ++k)
        line_.push_back(catmull_rom(p0, p1, p2, p3, static_cast<double>(k) / kPiecesPerSpan));
    }
    if (closed) line_.back() = points[0];  // exactly back at the start
  }

  distance_.resize(line_.size());
  distance_[0] = 0;
  for (size_t i = 1; i < line_.size(); ++i)
    distance_[i] =
        distance_[i - 1] + std::hypot(line_[i].x - line_[i - 1].x, line_[i].y - line_[i - 1].y);
  length_ = distance_.back();
}

PathPoint PathSampler::at(double position) const {
  if (line_.empty()) return {};
  if (length_ <= 0 || !std::isfinite(position)) return line_.front();
  if (closed_) {
    position -= std::floor(position);
  } else {
    position = std::clamp(position, 0.0, 1.0);
  }
  const double want = position * length_;
  // The first flattened point at or beyond the distance wanted; the piece before it holds it.
  const size_t i = static_cast<size_t>(std::lower_bound(distance_.begin(), distance_.end(), want) -
                                       distance_.begin());
  if (i == 0) return line_.front();
  if (i >= line_.size()) return line_.back();
  const double piece = distance_[i] - distance_[i - 1];
  const double t = piece > 0 ? (want - distance_[i - 1]) / piece : 0;
  return {line_[i - 1].x + (line_[i].x - line_[i - 1].x) * t,
          line_[i - 1].y + (line_[i].y - line_[i - 1].y) * t};
}

}  // namespace platform
