#pragma once
// A layer of particles that the scene animates every step and draws below or above its
// instances. Each particle ends by itself when its life is over; the end of a screen clears
// the layer.

#include <cstddef>
#include <vector>

#include "platform/particles/particle.h"
#include "platform/scene/scene.h"

namespace platform {

class ParticleSystem : public SceneLayer {
 public:
  // A caller that throws effects every frame without end cannot grow the layer past this; the
  // oldest particles make room.
  static constexpr size_t max_particles = 4000;

  void add(const Particle& p);
  size_t count() const { return particles_.size(); }
  const std::vector<Particle>& particles() const { return particles_; }

  void step() override;
  void draw(Renderer& renderer) override;
  void clear() override { particles_.clear(); }

 private:
  static void draw_one(Renderer& renderer, const Particle& p);
  std::vector<Particle> particles_;
};

}  // namespace platform
