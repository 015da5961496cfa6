/*
 * Decodes a screenshot into a flat, row-by-row list of colours and measures regions of it, so
 * tests can assert on what is visible. A fractional box goes through pixels_of first, which cuts
 * it to one picture. The measuring functions then read the rectangle's pixels with no bounds check
 * of their own, so a rectangle is only valid for pictures at least as large as the one it was cut
 * to.
 */
#include "picture_fixture.h"

#include <SDL.h>
#include <SDL_image.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <map>
#include <tuple>

namespace gallery::testing {
namespace {

// Undoes the sRGB curve for one channel, 0..255 in and 0..1 out. The straight part near black
// covers channels up to 10, as 10 / 255 = 0.0392 lies below the 0.04045 limit and 11 / 255 =
// 0.0431 above it.
double linear(int channel) {
  const double c = channel / 255.0;
  return c <= 0.04045 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4);
}

double luminance(Rgb c) {
  return 0.2126 * linear(c.r) + 0.7152 * linear(c.g) + 0.0722 * linear(c.b);
}

}  // namespace

double contrast(Rgb a, Rgb b) {
  const double la = luminance(a), lb = luminance(b);
  // Larger over smaller makes the argument order irrelevant, and the 0.05 keeps black from
  // dividing by zero: white and black give 1.05 / 0.05 = 21.
  return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

Picture Picture::load(const std::string& path) {
  Picture p;
  SDL_Surface* loaded = IMG_Load(path.c_str());
  if (!loaded) return p;
  // RGBA32 fixes the bytes in memory as R, G, B, A on either endianness, which the 4 * x indexing
  // below relies on.
  SDL_Surface* rgba = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_RGBA32, 0);
  SDL_FreeSurface(loaded);
  if (!rgba) return p;
  p.width = rgba->w;
  p.height = rgba->h;
  p.pixels.reserve(static_cast<size_t>(p.width) * p.height);
  for (int y = 0; y < p.height; ++y) {
    // Rows lie pitch bytes apart, which can be more than 4 * width when the surface pads them.
    const auto* row =
        static_cast<const uint8_t*>(rgba->pixels) + static_cast<ptrdiff_t>(y) * rgba->pitch;
    for (int x = 0; x < p.width; ++x)
      p.pixels.push_back({row[4 * x], row[4 * x + 1], row[4 * x + 2]});
  }
  SDL_FreeSurface(rgba);
  return p;
}

PixelRect pixels_of(const platform::Box& box, const Picture& in) {
  PixelRect r;
  // Floor and ceil widen the box to each pixel it touches: 2.3 to 5.1 becomes 2 up to 6,
  // exclusive. A box wholly outside the picture clamps to an empty rectangle.
  r.left = std::clamp(static_cast<int>(std::floor(box.left)), 0, in.width);
  r.top = std::clamp(static_cast<int>(std::floor(box.top)), 0, in.height);
  r.right = std::clamp(static_cast<int>(std::ceil(box.right)), 0, in.width);
  r.bottom = std::clamp(static_cast<int>(std::ceil(box.bottom)), 0, in.height);
  return r;
}

int differing(const Picture& a, const Picture& b, const PixelRect& rect) {
  int n = 0;
  for (int y = rect.top; y < rect.bottom; ++y)
    for (int x = rect.left; x < rect.right; ++x) n += a.at(x, y) == b.at(x, y) ? 0 : 1;
  return n;
}

Rgb most_common(const Picture& p, const PixelRect& rect) {
  std::map<std::tuple<int, int, int>, int> counts;
  for (int y = rect.top; y < rect.bottom; ++y)
    for (int x = rect.left; x < rect.right; ++x) {
      const Rgb c = p.at(x, y);
      ++counts[{c.r, c.g, c.b}];
    }
  Rgb best;
  int most = 0;
  // The map runs in ascending colour order and only a strictly larger count wins, so a tie goes to
  // the lowest (r, g, b). An empty rectangle leaves the default, black.
  for (const auto& [c, n] : counts)
    if (n > most) {
      most = n;
      best = {std::get<0>(c), std::get<1>(c), std::get<2>(c)};
    }
  return best;
}

double highest_contrast(const Picture& p, const PixelRect& rect, Rgb to) {
  // 1 is the lowest ratio there is, so it is also the answer for an empty rectangle.
  double best = 1;
  for (int y = rect.top; y < rect.bottom; ++y)
    for (int x = rect.left; x < rect.right; ++x) best = std::max(best, contrast(p.at(x, y), to));
  return best;
}

double standing_out(const Picture& p, const PixelRect& rect, Rgb from) {
  double sum = 0;
  int n = 0;
  for (int y = rect.top; y < rect.bottom; ++y)
    for (int x = rect.left; x < rect.right; ++x, ++n) {
      const Rgb c = p.at(x, y);
      sum += (std::abs(c.r - from.r) + std::abs(c.g - from.g) + std::abs(c.b - from.b)) / 3.0;
    }
  return n ? sum / n : 0;
}

}  // namespace gallery::testing
