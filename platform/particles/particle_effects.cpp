#include "platform/particles/particle_effects.h"

#include <cmath>
#include <numbers>

#include "platform/device/colour.h"

namespace platform {

namespace {

struct Thrower {
  ParticleSystem& layer;
  ParticleRandom& random;
  double x, y;
  double scale;  // small, medium and large spread over a factor of four
  int grade;     // 0, 1, 2: how many more particles a larger effect throws
  int colour;

  void aim(Particle& p, double speed_low, double speed_high) {
    const double dir = random.between(0, 2 * std::numbers::pi);
    const double speed = random.between(speed_low, speed_high) * scale;
    p.vx = std::cos(dir) * speed;
    p.vy = std::sin(dir) * speed;
  }
  int lives(int low, int high) { return static_cast<int>(random.between(low, high + 1)); }

  void flare() {
    Particle glow;
    glow.shape = ParticleShape::glow;
    glow.additive = true;
    glow.colour = colour;
    glow.x = x, glow.y = y;
    glow.size = 8 * scale, glow.size_end = 26 * scale;
    glow.alpha = 0.7, glow.alpha_end = 0;
    glow.life = 22;
    layer.add(glow);
    Particle glint = glow;
    glint.shape = ParticleShape::star;
    glint.colour = merge_colour(colour, 16777215, 0.5);
    glint.size = 18 * scale, glint.size_end = 5 * scale;
    glint.angle = random.between(0, 90);
    glint.spin = 3;
    layer.add(glint);
  }

  void smoke() {
    for (int i = 0, n = 6 + 4 * grade; i < n; ++i) {
      Particle p;
      p.shape = ParticleShape::puff;
      p.colour = colour;
      p.x = x + random.around(0, 6 * scale), p.y = y + random.around(0, 6 * scale);
      aim(p, 0.1, 0.8);
      p.drag = 0.95;
      p.size = random.between(7, 11) * scale, p.size_end = random.between(20, 30) * scale;
      p.alpha = 0.6, p.alpha_end = 0;
      p.fade_in = 0.1;
      p.life = lives(28, 42);
      layer.add(p);
    }
  }

  void rising_smoke() {
    for (int i = 0, n = 5 + 3 * grade; i < n; ++i) {
      Particle p;
      p.shape = ParticleShape::puff;
      p.colour = colour;
      p.x = x + random.around(0, 5 * scale), p.y = y;
      p.vx = random.around(0, 0.3) * scale;
      p.vy = -random.between(1.0, 1.8) * scale;
      p.drag = 0.99;
      p.size = random.between(6, 9) * scale, p.size_end = random.between(18, 26) * scale;
      p.alpha = 0.55, p.alpha_end = 0;
      p.fade_in = 0.15;
      p.age = -i * 3;  // one after another, so they rise as a column
      p.life = lives(40, 55);
      layer.add(p);
    }
  }

  void spark() {
    for (int i = 0, n = 6 + 3 * grade; i < n; ++i) {
      Particle p;
      p.shape = ParticleShape::streak;
      p.additive = true;
      p.colour = colour;
      p.x = x, p.y = y;
      aim(p, 1.5, 4.5);
      p.drag = 0.88;
      p.thickness = 1.5 + grade;
      p.size = p.size_end = 1;
      p.alpha = 1, p.alpha_end = 0;
      p.life = lives(10, 18);
      layer.add(p);
    }
    for (int i = 0, n = 2 + grade; i < n; ++i) {
      Particle twinkle;
      twinkle.shape = ParticleShape::star;
      twinkle.additive = true;
      twinkle.colour = merge_colour(colour, 16777215, 0.3);
      twinkle.x = x, twinkle.y = y;
      aim(twinkle, 0.6, 1.6);
      twinkle.drag = 0.9;
      twinkle.size = random.between(5, 8) * scale, twinkle.size_end = 0;
      twinkle.angle = random.between(0, 90);
      twinkle.spin = random.around(0, 8);
      twinkle.alpha = 1, twinkle.alpha_end = 0.3;
      twinkle.life = lives(14, 20);
      layer.add(twinkle);
    }
    Particle core;
    core.shape = ParticleShape::glow;
    core.additive = true;
    core.colour = merge_colour(colour, 16777215, 0.5);
    core.x = x, core.y = y;
    core.size = 8 * scale, core.size_end = 2 * scale;
    core.alpha = 1, core.alpha_end = 0;
    core.life = 8;
    layer.add(core);
  }

  void explosion() {
    Particle flash;
    flash.shape = ParticleShape::glow;
    flash.additive = true;
    flash.colour = merge_colour(colour, 16777215, 0.4);
    flash.x = x, flash.y = y;
    flash.size = 12 * scale, flash.size_end = 56 * scale;
    flash.alpha = 1, flash.alpha_end = 0;
    flash.life = 12;
    layer.add(flash);
    Particle shock;
    shock.shape = ParticleShape::ring;
    shock.colour = colour;
    shock.x = x, shock.y = y;
    shock.size = 6 * scale, shock.size_end = 50 * scale;
    shock.thickness = 2 + grade;
    shock.alpha = 0.9, shock.alpha_end = 0;
    shock.life = 16;
    layer.add(shock);
    for (int i = 0, n = 8 + 4 * grade; i < n; ++i) {
      Particle p;
      p.shape = ParticleShape::puff;
      p.colour = merge_colour(colour, 0x202020, 0.45);
      p.x = x, p.y = y;
      aim(p, 1.0, 2.6);
      p.drag = 0.92;
      p.size = random.between(6, 10) * scale, p.size_end = random.between(16, 24) * scale;
      p.alpha = 0.7, p.alpha_end = 0;
      p.life = lives(26, 40);
      layer.add(p);
    }
  }

  void ring() {
    Particle p;
    p.shape = ParticleShape::ring;
    p.colour = colour;
    p.x = x, p.y = y;
    p.size = 4 * scale, p.size_end = 46 * scale;
    p.thickness = 2 + grade;
    p.alpha = 1, p.alpha_end = 0;
    p.life = 20;
    layer.add(p);
  }

  void star() {
    Particle p;
    p.shape = ParticleShape::star;
    p.additive = true;
    p.colour = colour;
    p.x = x, p.y = y;
    p.size = 28 * scale, p.size_end = 0;
    p.fade_in = 0.3;  // brightens at first while it shrinks away
    p.alpha = 1, p.alpha_end = 0.2;
    p.spin = 4;
    p.angle = random.between(0, 90);
    p.life = 30;
    layer.add(p);
  }

  void cloud() {
    for (int i = 0, n = 5 + 3 * grade; i < n; ++i) {
      Particle p;
      p.shape = ParticleShape::puff;
      p.colour = colour;
      p.x = x + random.around(0, 24 * scale), p.y = y + random.around(0, 10 * scale);
      p.vx = random.around(0, 0.3) * scale;
      p.size = random.between(18, 26) * scale, p.size_end = random.between(30, 40) * scale;
      p.alpha = 0.45, p.alpha_end = 0;
      p.fade_in = 0.4;
      p.life = lives(60, 90);
      layer.add(p);
    }
  }

  void firework() {
    for (int i = 0, n = 16 + 8 * grade; i < n; ++i) {
      Particle p;
      p.shape = ParticleShape::glow;
      p.additive = true;
      p.colour = i % 3 == 0 ? merge_colour(colour, 16777215, 0.6) : colour;
      p.x = x, p.y = y;
      const double dir = 2 * std::numbers::pi * (i + random.around(0, 0.3)) / n;
      const double speed = random.between(2.6, 3.6) * scale;
      p.vx = std::cos(dir) * speed, p.vy = std::sin(dir) * speed;
      p.drag = 0.95;
      p.gravity = 0.06 * scale;
      p.size = 4 * scale, p.size_end = 1.5 * scale;
      p.alpha = 1, p.alpha_end = 0;
      p.life = lives(26, 40);
      layer.add(p);
    }
  }
};

}  // namespace

void throw_effect(ParticleSystem& layer, ParticleRandom& random, ParticleEffect effect, double x,
                  double y, ParticleSize size, int colour) {
  const int raw = static_cast<int>(size);
  const int grade = raw < 0 ? 0 : (raw > 2 ? 2 : raw);
  static constexpr double kScale[] = {0.5, 1.0, 2.0};
  Thrower t{layer, random, x, y, kScale[grade], grade, colour & 0xFFFFFF};
  switch (effect) {
    case ParticleEffect::flare:
      t.flare();
      break;
    case ParticleEffect::smoke:
      t.smoke();
      break;
    case ParticleEffect::rising_smoke:
      t.rising_smoke();
      break;
    case ParticleEffect::spark:
      t.spark();
      break;
    case ParticleEffect::explosion:
      t.explosion();
      break;
    case ParticleEffect::ring:
      t.ring();
      break;
    case ParticleEffect::star:
      t.star();
      break;
    case ParticleEffect::cloud:
      t.cloud();
      break;
    case ParticleEffect::firework:
      t.firework();
      break;
  }
}

}  // namespace platform
