#include "platform/particles/particles.h"

#include "platform/scene/scene.h"

namespace platform {

Particles::Particles(Scene& scene, uint64_t seed) : scene_(scene), random_(seed) {
  scene_.add_layer(&below_, LayerPlace::below);
  scene_.add_layer(&above_, LayerPlace::above);
}

Particles::~Particles() {
  scene_.remove_layer(&below_);
  scene_.remove_layer(&above_);
}

bool Particles::effect_create(int kind, double x, double y, int size, int colour, bool above) {
  if (kind < 0 || kind >= particle_effect_count) return false;
  const ParticleSize grade =
      size <= 0 ? ParticleSize::small : (size >= 2 ? ParticleSize::large : ParticleSize::medium);
  throw_effect(above ? above_ : below_, random_, static_cast<ParticleEffect>(kind), x, y, grade,
               colour);
  return true;
}

}  // namespace platform
