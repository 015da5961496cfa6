#include "platform/particles/particle_system.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "platform/device/colour.h"
#include "platform/render/renderer.h"

namespace platform {

void ParticleSystem::add(const Particle& p) {
  if (particles_.size() >= max_particles)
    particles_.erase(particles_.begin(),
                     particles_.begin() + (particles_.size() - max_particles + 1));
  particles_.push_back(p);
}

void ParticleSystem::step() {
  for (Particle& p : particles_) {
    ++p.age;
    if (p.age <= 0) continue;  // still waiting to appear
    p.x += p.vx;
    p.y += p.vy;
    p.vx *= p.drag;
    p.vy = p.vy * p.drag + p.gravity;
    p.angle += p.spin;
  }
  std::erase_if(particles_, [](const Particle& p) { return p.ended(); });
}

void ParticleSystem::draw(Renderer& r) {
  if (particles_.empty()) return;
  const double alpha = r.alpha();
  const int colour = r.colour();
  const BlendMode blend = r.blend();
  for (const Particle& p : particles_) {
    if (p.age < 0) continue;
    draw_one(r, p);
  }
  r.set_blend(blend);
  r.set_colour(colour);
  r.set_alpha(alpha);
}

void ParticleSystem::draw_one(Renderer& r, const Particle& p) {
  const double a = p.current_alpha();
  const double size = p.current_size();
  if (a <= 0 || size <= 0) return;
  r.set_blend(p.additive ? BlendMode::additive : BlendMode::normal);
  r.set_colour(p.colour);
  switch (p.shape) {
    case ParticleShape::puff:
      // Three stacked discs: dense at the heart, thin at the rim, with plain blending.
      for (const double k : {1.0, 0.7, 0.4}) {
        r.set_alpha(a * 0.4);
        r.draw_circle(p.x, p.y, size * k, false);
      }
      break;
    case ParticleShape::glow:
      // Black adds nothing, so the light fades out to its edge.
      r.set_alpha(a);
      r.draw_circle_colour(p.x, p.y, size, p.colour, 0, false);
      break;
    case ParticleShape::disc:
      r.set_alpha(a);
      r.draw_circle(p.x, p.y, size, false);
      break;
    case ParticleShape::ring: {
      r.set_alpha(a);
      const int pieces = 32;
      for (int i = 0; i < pieces; ++i) {
        const double t0 = 2 * std::numbers::pi * i / pieces, t1 = 2 * std::numbers::pi * (i + 1) / pieces;
        r.draw_line(p.x + size * std::cos(t0), p.y + size * std::sin(t0), p.x + size * std::cos(t1),
                    p.y + size * std::sin(t1), p.thickness);
      }
      break;
    }
    case ParticleShape::star: {
      r.set_alpha(a);
      const double rad = p.angle * std::numbers::pi / 180;
      for (int i = 0; i < 4; ++i) {
        const double t = rad + i * std::numbers::pi / 2;
        const double tip_x = p.x + size * std::cos(t), tip_y = p.y - size * std::sin(t);
        const double w = size * 0.18;
        const double side_x = -std::sin(t) * w, side_y = -std::cos(t) * w;
        r.draw_triangle(p.x + side_x, p.y + side_y, tip_x, tip_y, p.x - side_x, p.y - side_y,
                        false);
      }
      r.draw_circle_colour(p.x, p.y, size * 0.35, merge_colour(p.colour, 16777215, 0.6), p.colour,
                           false);
      break;
    }
    case ParticleShape::streak: {
      r.set_alpha(a);
      const double tail = 3;
      r.draw_line_colour(p.x - p.vx * tail, p.y - p.vy * tail, p.x, p.y, p.thickness, 0, p.colour);
      break;
    }
  }
}

}  // namespace platform
