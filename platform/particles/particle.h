#pragma once
// One particle of an effect: where it is, how it moves, and how its size and opacity run from
// birth to end over its life in frames.

namespace platform {

enum class ParticleShape {
  puff,    // a soft round cloud (normal blending)
  glow,    // a soft light that fades to nothing at its edge (additive)
  disc,    // a plain filled circle
  ring,    // a circle outline `thickness` wide
  star,    // a four-pointed star, turning with `angle`
  streak,  // a short line trailing behind its motion (additive)
};

struct Particle {
  ParticleShape shape = ParticleShape::disc;
  bool additive = false;
  int colour = 16777215;

  double x = 0, y = 0;
  double vx = 0, vy = 0;  // pixels per frame
  double gravity = 0;     // added to vy every frame
  double drag = 1;        // speed kept from one frame to the next

  double size = 4, size_end = 4;    // radius, from birth to end
  double alpha = 1, alpha_end = 0;  // opacity, from birth to end
  double fade_in = 0;               // share of the life over which it first appears (0 at once)
  double thickness = 2;             // rings and streaks
  double angle = 0, spin = 0;       // degrees, degrees per frame

  int age = 0;  // frames lived; negative while it waits to appear
  int life = 30;

  bool ended() const { return age >= life; }
  double progress() const { return life > 0 && age > 0 ? static_cast<double>(age) / life : 0; }
  double current_size() const;
  double current_alpha() const;
};

inline double Particle::current_size() const { return size + (size_end - size) * progress(); }

inline double Particle::current_alpha() const {
  const double t = progress();
  double a = alpha + (alpha_end - alpha) * t;
  if (fade_in > 0 && t < fade_in) a *= t / fade_in;
  return a < 0 ? 0 : (a > 1 ? 1 : a);
}

}  // namespace platform
