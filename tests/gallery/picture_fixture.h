#pragma once
// A screenshot as pixels, and what a person sees in it: how far colours stand apart (the
// contrast ratio of the web's accessibility guidelines) and which pixels two pictures differ in.

#include <cstdint>
#include <string>
#include <vector>

#include "platform/scene/instance.h"

namespace gallery::testing {

struct Rgb {
  int r = 0, g = 0, b = 0;
  bool operator==(const Rgb&) const = default;
};

// The contrast ratio of two colours: 1 (the same) to 21 (black on white).
double contrast(Rgb a, Rgb b);

struct Picture {
  int width = 0, height = 0;
  std::vector<Rgb> pixels;

  // Reads a PNG; an empty picture when it cannot.
  static Picture load(const std::string& path);
  bool empty() const { return pixels.empty(); }
  bool inside(int x, int y) const { return x >= 0 && y >= 0 && x < width && y < height; }
  Rgb at(int x, int y) const { return pixels[static_cast<size_t>(y) * width + x]; }
};

// The pixels of a box, cut to the picture.
struct PixelRect {
  int left = 0, top = 0, right = 0, bottom = 0;  // right and bottom exclusive
  bool empty() const { return right <= left || bottom <= top; }
};
PixelRect pixels_of(const platform::Box& box, const Picture& in);

// How many pixels of `rect` differ between two pictures of the same size.
int differing(const Picture& a, const Picture& b, const PixelRect& rect);

// The colour most pixels of `rect` have: what a person takes for the background there.
Rgb most_common(const Picture& p, const PixelRect& rect);
// The highest contrast any pixel of `rect` has against `to`.
double highest_contrast(const Picture& p, const PixelRect& rect, Rgb to);

// The mean distance, per colour channel, of the pixels of `rect` from `from`: how much a control
// stands out of the page behind it.
double standing_out(const Picture& p, const PixelRect& rect, Rgb from);

}  // namespace gallery::testing
