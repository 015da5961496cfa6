#pragma once
// The particle effects of one scene: a layer below its instances and one above, both
// registered with the scene for as long as this object lives (so it must end before the
// scene). This is the call the app and the toolkit throw their effects with.

#include <cstdint>

#include "platform/particles/particle_effects.h"
#include "platform/particles/particle_random.h"
#include "platform/particles/particle_system.h"

namespace platform {

class Scene;

class Particles {
 public:
  explicit Particles(Scene& scene, uint64_t seed = 1);
  ~Particles();
  Particles(const Particles&) = delete;
  Particles& operator=(const Particles&) = delete;

  // Throws effect `kind` (a ParticleEffect number) at (x, y); `size` 0 small, 1 medium,
  // 2 large (others are held to that range); `colour` 0xBBGGRR; in front of the instances
  // when `above`, behind them otherwise. An unknown kind throws nothing and returns false.
  bool effect_create(int kind, double x, double y, int size, int colour, bool above);

  ParticleSystem& below() { return below_; }
  ParticleSystem& above() { return above_; }
  void reseed(uint64_t seed) { random_.reseed(seed); }

 private:
  Scene& scene_;
  ParticleRandom random_;
  ParticleSystem below_, above_;
};

}  // namespace platform
