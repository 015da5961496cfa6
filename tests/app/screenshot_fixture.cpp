/*
 * Saves the running app's picture as a PNG, loads it back as plain RGB pixels and measures what is
 * drawn in it. The measuring methods share one scheme: a rectangle whose right and bottom edges
 * are excluded, and an ink function that decides which pixels count. Colour contrast is computed
 * separately from two colours.
 */
#include "screenshot_fixture.h"

#include <SDL.h>
#include <SDL_image.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <filesystem>

#include "app/app_runtime.h"

namespace codeswap {

// Relative luminance as WCAG defines it, from 0 for black to 1 for white. Each channel is made
// linear before weighting.
double luminance(Rgb c) {
  const auto channel = [](int v) {
    const double s = v / 255.0;
    return s <= 0.04045 ? s / 12.92 : std::pow((s + 0.055) / 1.055, 2.4);
  };
  return 0.2126 * channel(c.r) + 0.7152 * channel(c.g) + 0.0722 * channel(c.b);
}

// Ordering the two values makes the argument order irrelevant. White on black gives 1.05 / 0.05 =
// 21; equal colours give 1.
double contrast(Rgb a, Rgb b) {
  const double la = luminance(a), lb = luminance(b);
  return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

// The process id in the name keeps test processes running in parallel from overwriting each
// other's picture. If loading fails, the test is marked failed and the pixels stay empty.
Screenshot::Screenshot(AppRuntime& runtime) {
  const std::string path = (std::filesystem::temp_directory_path() /
                            ("codeswap-shot-" + std::to_string(::getpid()) + ".png"))
                               .string();
  EXPECT_TRUE(runtime.screenshot(path));
  SDL_Surface* png = IMG_Load(path.c_str());
  std::filesystem::remove(path);
  if (!png) {
    ADD_FAILURE() << "cannot read the screenshot back: " << IMG_GetError();
    return;
  }
  SDL_Surface* rgba = SDL_ConvertSurfaceFormat(png, SDL_PIXELFORMAT_RGBA32, 0);
  SDL_FreeSurface(png);
  width_ = rgba->w;
  height_ = rgba->h;
  pixels_.resize(static_cast<size_t>(width_) * height_);
  for (int y = 0; y < height_; ++y) {
    // Rows are stepped by pitch, since SDL may pad them beyond width * 4 bytes.
    const auto* row = static_cast<const Uint8*>(rgba->pixels) + y * rgba->pitch;
    for (int x = 0; x < width_; ++x)
      pixels_[static_cast<size_t>(y) * width_ + x] = {row[x * 4], row[x * 4 + 1], row[x * 4 + 2]};
  }
  SDL_FreeSurface(rgba);
}

std::vector<bool> Screenshot::mask(int x1, int y1, int x2, int y2,
                                   const std::function<bool(Rgb)>& ink) const {
  std::vector<bool> out;
  for (int y = y1; y < y2; ++y)
    for (int x = x1; x < x2; ++x) out.push_back(ink(at(x, y)));
  return out;
}

// Edges are inclusive; without any ink the box keeps its initial values.
PixelBox Screenshot::bounds(int x1, int y1, int x2, int y2,
                            const std::function<bool(Rgb)>& ink) const {
  PixelBox box;
  for (int y = y1; y < y2; ++y)
    for (int x = x1; x < x2; ++x)
      if (ink(at(x, y))) {
        box.left = std::min(box.left, x);
        box.right = std::max(box.right, x);
        box.top = std::min(box.top, y);
        box.bottom = std::max(box.bottom, y);
      }
  return box;
}

// Counts connected groups of ink by flood fill; diagonal neighbours belong together, so an "i"
// counts as 2, stem and dot.
int Screenshot::marks(int x1, int y1, int x2, int y2, const std::function<bool(Rgb)>& ink) const {
  const int w = x2 - x1, h = y2 - y1;
  std::vector<bool> picked = mask(x1, y1, x2, y2, ink);
  int count = 0;
  std::vector<int> stack;
  for (int start = 0; start < w * h; ++start) {
    if (!picked[start]) continue;
    ++count;
    picked[start] = false;
    stack.push_back(start);
    while (!stack.empty()) {
      const int p = stack.back();
      stack.pop_back();
      for (int dy = -1; dy <= 1; ++dy)
        for (int dx = -1; dx <= 1; ++dx) {
          const int x = p % w + dx, y = p / w + dy;
          if (x < 0 || y < 0 || x >= w || y >= h || !picked[y * w + x]) continue;
          // Cleared when pushed, so no pixel is stacked twice.
          picked[y * w + x] = false;
          stack.push_back(y * w + x);
        }
    }
  }
  return count;
}

// Returns the first and last row of each run of inked rows: ink in rows 3, 4 and 7 gives {3, 4}
// and {7, 7}.
std::vector<std::pair<int, int>> Screenshot::bands(int x1, int y1, int x2, int y2,
                                                   const std::function<bool(Rgb)>& ink) const {
  std::vector<std::pair<int, int>> out;
  bool inside = false;
  for (int y = y1; y < y2; ++y) {
    bool any = false;
    for (int x = x1; x < x2 && !any; ++x) any = ink(at(x, y));
    if (any && !inside) out.push_back({y, y});
    if (any) out.back().second = y;
    inside = any;
  }
  return out;
}

}  // namespace codeswap
