#include "platform/particles/particle_random.h"

namespace platform {

uint64_t ParticleRandom::next() {
  // splitmix64: tiny, fast and well spread, which is all a puff of smoke needs.
  uint64_t z = (state_ += 0x9E3779B97F4A7C15ull);
  z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
  z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
  return z ^ (z >> 31);
}

double ParticleRandom::unit() { return static_cast<double>(next() >> 11) * 0x1.0p-53; }

double ParticleRandom::between(double low, double high) { return low + (high - low) * unit(); }

double ParticleRandom::around(double centre, double half) {
  return between(centre - half, centre + half);
}

}  // namespace platform
