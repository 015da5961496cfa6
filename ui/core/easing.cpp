#include "ui/core/easing.h"

#include <algorithm>
#include <cmath>

namespace ui {

namespace {

constexpr double pi = 3.14159265358979323846;

using Curve = double (*)(double t, double b, double c, double d);

double linear(double t, double b, double c, double d) { return c * t / d + b; }

double quad_in(double t, double b, double c, double d) {
  t /= d;
  return c * t * t + b;
}
double quad_out(double t, double b, double c, double d) {
  t /= d;
  return -c * t * (t - 2) + b;
}
double quad_in_out(double t, double b, double c, double d) {
  t /= d / 2;
  if (t < 1) return c / 2 * t * t + b;
  t -= 1;
  return -c / 2 * (t * (t - 2) - 1) + b;
}

double cubic_in(double t, double b, double c, double d) {
  t /= d;
  return c * t * t * t + b;
}
double cubic_out(double t, double b, double c, double d) {
  t = t / d - 1;
  return c * (t * t * t + 1) + b;
}
double cubic_in_out(double t, double b, double c, double d) {
  t /= d / 2;
  if (t < 1) return c / 2 * t * t * t + b;
  t -= 2;
  return c / 2 * (t * t * t + 2) + b;
}

double quart_in(double t, double b, double c, double d) {
  t /= d;
  return c * t * t * t * t + b;
}
double quart_out(double t, double b, double c, double d) {
  t = t / d - 1;
  return -c * (t * t * t * t - 1) + b;
}
double quart_in_out(double t, double b, double c, double d) {
  t /= d / 2;
  if (t < 1) return c / 2 * t * t * t * t + b;
  t -= 2;
  return -c / 2 * (t * t * t * t - 2) + b;
}

double quint_in(double t, double b, double c, double d) {
  t /= d;
  return c * t * t * t * t * t + b;
}
double quint_out(double t, double b, double c, double d) {
  t = t / d - 1;
  return c * (t * t * t * t * t + 1) + b;
}
double quint_in_out(double t, double b, double c, double d) {
  t /= d / 2;
  if (t < 1) return c / 2 * t * t * t * t * t + b;
  t -= 2;
  return c / 2 * (t * t * t * t * t + 2) + b;
}

double sine_in(double t, double b, double c, double d) {
  return -c * std::cos(t / d * (pi / 2)) + c + b;
}
double sine_out(double t, double b, double c, double d) {
  return c * std::sin(t / d * (pi / 2)) + b;
}
double sine_in_out(double t, double b, double c, double d) {
  return -c / 2 * (std::cos(pi * t / d) - 1) + b;
}

// The exponential curves keep the small corrections of the published equations, so the in
// curve never quite arrives (b + 0.999 c at t = d).
double expo_in(double t, double b, double c, double d) {
  if (t == 0) return b;
  return c * std::pow(2, 10 * (t / d - 1)) + b - c * 0.001;
}
double expo_out(double t, double b, double c, double d) {
  if (t == d) return b + c;
  return c * 1.001 * (1 - std::pow(2, -10 * t / d)) + b;
}
double expo_in_out(double t, double b, double c, double d) {
  if (t == 0) return b;
  if (t == d) return b + c;
  const double u = 2 * t / d;
  if (u < 1) return c / 2 * std::pow(2, 10 * (u - 1)) + b - c * 0.0005;
  return c / 2 * 1.0005 * (2 - std::pow(2, -10 * (u - 1))) + b;
}

// Rounding can take 1 - t^2 a hair below 0 at the ends.
double root(double v) { return std::sqrt(std::max(0.0, v)); }

double circ_in(double t, double b, double c, double d) {
  t /= d;
  return -c * (root(1 - t * t) - 1) + b;
}
double circ_out(double t, double b, double c, double d) {
  t = t / d - 1;
  return c * root(1 - t * t) + b;
}
double circ_in_out(double t, double b, double c, double d) {
  t /= d / 2;
  if (t < 1) return -c / 2 * (root(1 - t * t) - 1) + b;
  t -= 2;
  return c / 2 * (root(1 - t * t) + 1) + b;
}

// Elastic: amplitude equal to the change, phase a quarter of the period.
double elastic_in(double t, double b, double c, double d) {
  if (t == 0) return b;
  t /= d;
  if (t == 1) return b + c;
  const double p = d * 0.3, s = p / 4;
  t -= 1;
  return -(c * std::pow(2, 10 * t) * std::sin((t * d - s) * (2 * pi) / p)) + b;
}
double elastic_out(double t, double b, double c, double d) {
  if (t == 0) return b;
  t /= d;
  if (t == 1) return b + c;
  const double p = d * 0.3, s = p / 4;
  return c * std::pow(2, -10 * t) * std::sin((t * d - s) * (2 * pi) / p) + c + b;
}
double elastic_in_out(double t, double b, double c, double d) {
  if (t == 0) return b;
  t /= d / 2;
  if (t == 2) return b + c;
  const double p = d * (0.3 * 1.5), s = p / 4;
  t -= 1;
  if (t < 0) return -0.5 * (c * std::pow(2, 10 * t) * std::sin((t * d - s) * (2 * pi) / p)) + b;
  return c * std::pow(2, -10 * t) * std::sin((t * d - s) * (2 * pi) / p) * 0.5 + c + b;
}

constexpr double overshoot = 1.70158;

double back_in(double t, double b, double c, double d) {
  const double s = overshoot;
  t /= d;
  return c * t * t * ((s + 1) * t - s) + b;
}
double back_out(double t, double b, double c, double d) {
  const double s = overshoot;
  t = t / d - 1;
  return c * (t * t * ((s + 1) * t + s) + 1) + b;
}
double back_in_out(double t, double b, double c, double d) {
  const double s = overshoot * 1.525;
  t /= d / 2;
  if (t < 1) return c / 2 * (t * t * ((s + 1) * t - s)) + b;
  t -= 2;
  return c / 2 * (t * t * ((s + 1) * t + s) + 2) + b;
}

double bounce_out(double t, double b, double c, double d) {
  t /= d;
  if (t < 1 / 2.75) return c * (7.5625 * t * t) + b;
  if (t < 2 / 2.75) {
    t -= 1.5 / 2.75;
    return c * (7.5625 * t * t + 0.75) + b;
  }
  if (t < 2.5 / 2.75) {
    t -= 2.25 / 2.75;
    return c * (7.5625 * t * t + 0.9375) + b;
  }
  t -= 2.625 / 2.75;
  return c * (7.5625 * t * t + 0.984375) + b;
}
double bounce_in(double t, double b, double c, double d) {
  return c - bounce_out(d - t, 0, c, d) + b;
}
double bounce_in_out(double t, double b, double c, double d) {
  if (t < d / 2) return bounce_in(2 * t, 0, c, d) * 0.5 + b;
  return bounce_out(2 * t - d, 0, c, d) * 0.5 + c * 0.5 + b;
}

// Out for the first half, in for the second, each over half the change.
double out_in(Curve out, Curve in, double t, double b, double c, double d) {
  if (t < d / 2) return out(2 * t, b, c / 2, d);
  return in(2 * t - d, b + c / 2, c / 2, d);
}

// Rises fast and flattens; reaches k - 1 at t = d, one unit short of the change k. Mirrored for
// a falling change, where the power of a negative base has no real value. Below one unit the
// power would run the other way, away from the change, so such a change is covered evenly and
// ends on it.
double own_expo_out(double t, double b, double c, double d) {
  const double k = c - b;
  if (std::fabs(k) < 1) return k * t / d;
  const double e = (d - t) / d;
  if (k < 0) return -(-k - std::pow(-k, e));
  return k - std::pow(k, e);
}

struct Family {
  Curve in, out, in_out;
};

constexpr Family families[] = {
    {quad_in, quad_out, quad_in_out},    {cubic_in, cubic_out, cubic_in_out},
    {quart_in, quart_out, quart_in_out}, {quint_in, quint_out, quint_in_out},
    {sine_in, sine_out, sine_in_out},    {expo_in, expo_out, expo_in_out},
    {circ_in, circ_out, circ_in_out},    {elastic_in, elastic_out, elastic_in_out},
    {back_in, back_out, back_in_out},
};

}  // namespace

double ease(int type, double t, double b, double c, double d) {
  // A curve without length is already at its end.
  if (!(d > 0)) return ease(type, 1, b, c, 1);
  // Outside its frames a curve is not defined (the powers and the overshoots run off): before
  // its start it waits at the start, after its end it stays at the end.
  t = std::clamp(t, 0.0, d);
  if (type >= 1 && type <= 36) {
    const Family& f = families[(type - 1) / 4];
    switch ((type - 1) % 4) {
      case 0:
        return f.in(t, b, c, d);
      case 1:
        return f.out(t, b, c, d);
      case 2:
        return f.in_out(t, b, c, d);
      default:
        return out_in(f.out, f.in, t, b, c, d);
    }
  }
  switch (type) {
    case 37:
      return bounce_out(t, b, c, d);
    case 38:
      return bounce_in(t, b, c, d);
    case 39:
      return bounce_in_out(t, b, c, d);
    case 40:
      return own_expo_out(t, b, c, d);
    default:
      return linear(t, b, c, d);
  }
}

}  // namespace ui
