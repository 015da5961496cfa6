#pragma once
// The built-in one-shot effects, by number, and how each throws its particles.

#include "platform/particles/particle_random.h"
#include "platform/particles/particle_system.h"

namespace platform {

enum class ParticleEffect : int {
  flare = 0,         // a bright four-pointed glint
  smoke = 1,         // a puff that spreads and thins out where it is
  rising_smoke = 2,  // puffs that drift upwards
  spark = 3,         // a small burst of bright streaks
  explosion = 4,     // a flash, a shock ring and smoke thrown outwards
  ring = 5,          // one ring that widens and fades
  star = 6,          // one star that grows, turns and shrinks away
  cloud = 7,         // large soft puffs that come and go slowly
  firework = 8,      // sparks thrown all round that fall
};
constexpr int particle_effect_count = 9;

enum class ParticleSize : int { small = 0, medium = 1, large = 2 };

// Throws the particles of one effect into `layer` at (x, y) in `colour` (0xBBGGRR).
void throw_effect(ParticleSystem& layer, ParticleRandom& random, ParticleEffect effect, double x,
                  double y, ParticleSize size, int colour);

}  // namespace platform
