#pragma once
// The particle effects' own random numbers, kept apart from the app's so that throwing an
// effect never changes what the app draws next. Seeded, the sequence is the same everywhere.

#include <cstdint>

namespace platform {

class ParticleRandom {
 public:
  explicit ParticleRandom(uint64_t seed = 1) { reseed(seed); }
  void reseed(uint64_t seed) { state_ = seed; }

  double unit();                              // from 0 up to, but not including, 1
  double between(double low, double high);    // from low up to high
  double around(double centre, double half);  // from centre - half to centre + half

 private:
  uint64_t next();
  uint64_t state_ = 0;
};

}  // namespace platform
