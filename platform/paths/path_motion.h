#pragma once
// Carries something along a path at a speed in pixels per frame, and says when it reaches an
// end. At an end it carries on from the other end (the position wraps), so a run repeats until
// its owner stops it. Absolute runs sit at the path's own coordinates; relative runs move the
// path so that its start lies at the origin given when the run starts.

#include "platform/paths/path_sampler.h"

namespace platform {

class PathMotion {
 public:
  void start(const PathAsset& path, double speed, bool absolute, double origin_x, double origin_y);
  void stop() { running_ = false; }
  bool running() const { return running_; }

  // Advances one frame; true when the run passed an end of the path during it.
  bool step();

  // From 0 at the start to 1 at the end; owners may set it (a new position shows at once).
  double position = 0;
  double speed = 0;  // pixels per frame; negative runs backwards

  // Where the carried thing stands now.
  PathPoint point() const;
  const PathSampler& path() const { return sampler_; }

 private:
  PathSampler sampler_;
  bool running_ = false;
  bool absolute_ = false;
  double offset_x_ = 0, offset_y_ = 0;
};

}  // namespace platform
