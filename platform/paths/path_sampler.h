#pragma once
// Positions along a path asset: 0 is the start, 1 the end, and a position is a share of the
// path's length, so equal steps of position cover equal distances. Straight segments join the
// points unless the path is smooth, in which case a curve runs through every point; a closed
// path also runs from the last point back to the first, and positions outside 0..1 wrap.

#include <vector>

#include "platform/assets/asset_store.h"

namespace platform {

struct PathPoint {
  double x = 0, y = 0;
};

class PathSampler {
 public:
  PathSampler() = default;  // an empty path: length 0, every position at (0, 0)
  explicit PathSampler(const PathAsset& path);

  // The point at `position`; an open path holds its end points outside 0..1.
  PathPoint at(double position) const;
  // In pixels, along the drawn line (the curve for a smooth path).
  double length() const { return length_; }
  bool closed() const { return closed_; }

 private:
  // The path flattened to short straight pieces, with the distance from the start to each.
  std::vector<PathPoint> line_;
  std::vector<double> distance_;
  double length_ = 0;
  bool closed_ = false;
};

}  // namespace platform
