#include "platform/paths/path_motion.h"

#include <cmath>

namespace platform {

void PathMotion::start(const PathAsset& path, double speed_px, bool absolute, double origin_x,
                       double origin_y) {
  sampler_ = PathSampler(path);
  speed = speed_px;
  position = speed_px < 0 ? 1 : 0;
  absolute_ = absolute;
  const PathPoint first = sampler_.at(0);
  offset_x_ = absolute ? 0 : origin_x - first.x;
  offset_y_ = absolute ? 0 : origin_y - first.y;
  running_ = true;
}

bool PathMotion::step() {
  if (!running_ || sampler_.length() <= 0 || speed == 0 || !std::isfinite(speed)) return false;
  position += speed / sampler_.length();
  if (position < 1 && position > 0) return false;
  // Past an end: carry on from the other end by the distance overshot.
  position -= std::floor(position);
  if (speed < 0 && position == 0) position = 1;
  return true;
}

PathPoint PathMotion::point() const {
  const PathPoint p = sampler_.at(position);
  return {p.x + offset_x_, p.y + offset_y_};
}

}  // namespace platform
