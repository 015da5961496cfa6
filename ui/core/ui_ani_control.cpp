/*
 * Runs one ease on one control. Each step finds the control, lets the handler for EaseKind turn
 * EaseCurValue into a position or offset on it, then has advance() compute the value for the next
 * step, so the value applied is one step old. While initvars is 1, a handler first sets the range
 * its curve covers. A finished animator destroys itself or starts over, as KillEase says.
 * stop_vertical_move reads the uiAniY that run_move leaves on the control.
 */
#include "ui/core/ui_ani_control.h"

#include <algorithm>
#include <cmath>

#include "platform/device/colour.h"
#include "platform/particles/particles.h"
#include "platform/render/renderer.h"
#include "platform/scene/scene.h"
#include "ui/core/easing.h"
#include "ui/core/ui_defaults.h"

namespace ui {

namespace {

using namespace platform::colours;

constexpr double two_pi = 6.283185307179586;

// The sparkle curve's values are seldom exact whole numbers in floating point.
bool is_multiple(double v, double step) {
  // fmod may leave a remainder just above 0 or just below the step, so both ends count:
  // 29.9999999999 passes as a multiple of 10. 0 is a multiple of any step except 0, which matches
  // nothing.
  step = std::fabs(step);
  if (step == 0) return false;
  const double r = std::fmod(std::fabs(v), step);
  const double tolerance = 1e-9 * std::max(1.0, std::fabs(v));
  return r <= tolerance || step - r <= tolerance;
}

}  // namespace

void ui_ani_control::on_create() {
  // Seeded by the id so that headless runs throw the same sparks every time.
  random_.seed(static_cast<uint64_t>(id));
}

// Looked up by id at every use and never stored, so a control that is gone gives null, not a stale
// pointer.
ui_defaults* ui_ani_control::control() const { return scene().find_as<ui_defaults>(EaseControl); }

void ui_ani_control::on_step() {
  if (StartEase == 0) return;
  ui_defaults* c = control();
  if (!c) return;
  // Time does not advance during a pause, so the curve later resumes where it stopped; until then
  // these offsets are held at zero.
  if (EasePause == 1) {
    c->uiAniPulse = 0;
    c->uiAniWobble = 0;
    c->uiAniFading = 0;
    return;
  }
  switch (EaseKind) {
    case 0:
      run_move(*c);
      break;
    case 2:
    case 3:
    case 4:
    case 6:
      run_oscillation(*c);
      break;
    case 5:
      run_sparkle(*c);
      break;
    case 7:
    case 8:
    case 9:
    case 10:
      run_scale(*c);
      break;
    default:
      return;  // no handler: idle
  }
  if (EaseDone == 1) {
    if (KillEase == 1) {
      scene().destroy(this);
    } else {
      EaseCurTime = EaseStart;
      EaseDone = 0;
    }
  }
}

// From time 0 with EaseDur 30, 31 calls compute the values for times 0 to 30 and the 32nd sets
// EaseDone. By then the handler has applied the value for time 30, so the end of the curve is not
// lost.
void ui_ani_control::advance() {
  if (EaseCurTime <= EaseDur) {
    EaseCurValue = ease(EaseType, EaseCurTime, EaseStart, EaseEnd, EaseDur);
    EaseCurTime += 1;
  } else {
    EaseDone = 1;
  }
}

void ui_ani_control::run_move(ui_defaults& c) {
  if (initvars == 1) {
    c.uiAniX = c.uiMoveX - c.x;
    c.uiAniY = c.uiMoveY - c.y;
    EaseStart = 0;
    // One axis only: a horizontal difference wins over a vertical one.
    if (c.uiAniX != 0) {
      // The curve runs over the bare distance; the sign stays in uiAniX. From x 150 to 200, uiAniX
      // is 50 and x becomes 200 - (50 - v).
      EaseEnd = std::fabs(c.uiAniX);
      c.uiAniY = 0;
    } else {
      EaseEnd = std::fabs(c.uiAniY);
      c.uiAniX = 0;
    }
    initvars = 0;
  }
  const double v = EaseCurValue;
  if (c.uiAniX > 0)
    c.x = c.uiMoveX - (c.uiAniX - v);
  else if (c.uiAniX < 0)
    c.x = c.uiMoveX + (-c.uiAniX - v);
  if (c.uiAniY > 0)
    c.y = c.uiMoveY - (c.uiAniY - v);
  else if (c.uiAniY < 0)
    c.y = c.uiMoveY + (-c.uiAniY - v);
  advance();
}

void ui_ani_control::run_oscillation(ui_defaults& c) {
  if (initvars == 1) {
    EaseStart = 0;
    // The eased value is an angle, so one run of the curve is one full sine wave, and clearing
    // KillEase makes it loop.
    EaseEnd = two_pi;
    KillEase = 0;
    initvars = 0;
  }
  const double wave = std::sin(EaseCurValue);
  switch (EaseKind) {
    case 2:
      c.uiAniPulse = c.uiPulse * wave;
      break;
    case 3:
      c.uiAniWobble = c.uiWobble * wave;
      break;
    case 4:
      c.uiAniFading = c.uiFading * wave;
      break;
    default:
      c.CurFading = c.uiGlowing * wave;
      break;
  }
  advance();
}

void ui_ani_control::run_sparkle(ui_defaults& c) {
  if (initvars == 1) {
    EaseStart = 0;
    EaseEnd = 100;
    KillEase = 0;
    EaseType = 1;
    initvars = 0;
  }
  // Sparks appear only on steps whose value lands on a multiple. With EaseDur 30 and uiSparkle 25,
  // the quadratic curve gives 25 at time 15 and 100 at time 30, but skips past 50 and 75.
  if (c.uiEnabled == 1 && is_multiple(EaseCurValue, c.uiSparkle)) emit_spark(c);
  advance();
}

void ui_ani_control::emit_spark(ui_defaults& c) {
  platform::Particles* particles = scene().particles();
  if (!particles) return;
  const double dx = random_.real_below(c.width());
  const double dy = random_.real_below(c.height());
  const int size = static_cast<int>(random_.integer_up_to(2));
  const double weight = static_cast<double>(random_.integer_up_to(10)) / 10;
  particles->effect_create(static_cast<int>(platform::ParticleEffect::spark), c.x + dx, c.y + dy,
                           size, platform::merge_colour(kWhite, kYellow, weight), true);
}

void ui_ani_control::run_scale(ui_defaults& c) {
  if (initvars == 1) {
    EaseStart = 0;
    EaseEnd = 100;
    KillEase = 1;
    initvars = 0;
  }
  const double v = EaseCurValue;
  bool ended_early = false;
  switch (EaseKind) {
    case 7:
      // The pop-up holds at -0.55 until v passes 45, then rises to 0; a curve that overshoots to
      // 110 gives 0.1.
      c.uiAniPulse = std::max(v - 100, -55.0) / 100;
      break;
    case 8:
      c.uiAniPulse = -std::min(v, 60.0) / 100;
      c.uiAniFading = v / 100;
      break;
    case 9:
    case 10:
      // A hover ease gives way as soon as the pointer has gone the other way.
      if (c.isHovering == (EaseKind == 9 ? 1 : 0)) {
        // With uiHoverInfo 1.2, half way gives a pulse of 0.1 in either direction.
        const double share = EaseKind == 9 ? v : 100 - v;
        c.uiAniPulse = (c.uiHoverInfo - 1) * share / 100;
      } else {
        c.uiAniPulse = 0;
        EaseDone = 1;
        ended_early = true;
      }
      break;
  }
  if (!ended_early) advance();
  // Offsets are cleared once the control is hidden, so it is not still shrunk when shown again.
  // Kind 9 has no case here: its last pulse stays on the control.
  if (EaseDone == 1) {
    if (EaseKind == 7) {
      c.uiAniPulse = 0;
    } else if (EaseKind == 8) {
      c.uiAniPulse = 0;
      c.uiAniFading = 0;
      c.uiVisible = 0;
    }
  }
}

double stop_vertical_move(ui_defaults& c) {
  // A move not yet set up goes from where the control stands, on one axis (x first).
  const auto rest_from_here = [&c](int type, double dur) {
    // Mirrors run_move: with a horizontal difference the move would leave y alone.
    if (c.uiMoveX != c.x) return c.y;
    const double distance = c.uiMoveY - c.y, k = std::fabs(distance);
    // Curve 40 ends one unit short: from y 100 to 300, k is 200, the curve ends at 199, and the
    // rest is 299.
    const double shortfall = k - ease(type, dur, 0, k, dur);
    return distance > 0 ? c.uiMoveY - shortfall : c.uiMoveY + shortfall;
  };
  double rest = c.y;
  if (c.uiAniMove == 1) {
    rest = rest_from_here(c.uiEaseMoveType, c.uiEaseMoveDur);
    // Withdraws the request, which has not become an animator yet.
    c.uiAniMove = 0;
  }
  platform::Scene& scene = c.scene();
  // Of several moves the one created last wins every frame, and so it does here.
  for (ui_ani_control* a : scene.all<ui_ani_control>()) {
    if (a->EaseControl != c.id || a->EaseKind != 0 || a->StartEase == 0) continue;
    if (a->initvars == 1) {
      rest = rest_from_here(a->EaseType, a->EaseDur);
    } else if (c.uiAniY != 0) {
      // Once set up, c.y is already part of the way, so the rest comes from the target and the
      // stored uiAniY instead.
      const double end = ease(a->EaseType, a->EaseDur, a->EaseStart, a->EaseEnd, a->EaseDur);
      rest = c.uiAniY > 0 ? c.uiMoveY - (c.uiAniY - end) : c.uiMoveY + (-c.uiAniY - end);
    }
    scene.destroy(a);
  }
  return rest;
}

void ui_ani_control::on_draw() {
  // Only the glow draws; an animator never shows an image of its own.
  if (EaseKind != 6 || StartEase == 0) return;
  ui_defaults* c = control();
  // A hidden control shows nothing, its glow neither.
  if (!c || c->uiVisible == 0) return;
  platform::Renderer& r = scene().renderer();
  // Alpha and blend mode are renderer state that outlives this call, so both are set again after
  // the ellipse.
  r.set_alpha(c->CurFading);
  r.set_blend(platform::BlendMode::additive);
  r.draw_ellipse_colour(c->x, c->y, c->x + c->width(), c->y + c->height(), kWhite, 0, false);
  r.set_blend(platform::BlendMode::normal);
  r.set_alpha(c->uiAlpha);
}

}  // namespace ui
