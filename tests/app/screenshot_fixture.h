#pragma once
// The headless app's screen as a player sees it: a screenshot read back as pixels, with the
// measures a person would check (where a colour lies, how far it stands out from its ground).

#include <functional>
#include <string>
#include <vector>

namespace codeswap {

class AppRuntime;

struct Rgb {
  int r = 0, g = 0, b = 0;
};

// WCAG relative luminance, 0 for black to 1 for white.
double luminance(Rgb c);
// WCAG contrast ratio of two colours, 1 to 21.
double contrast(Rgb a, Rgb b);

struct PixelBox {
  int left = 1 << 30, top = 1 << 30, right = -1, bottom = -1;  // inclusive; empty when right < left
  bool empty() const { return right < left; }
};

class Screenshot {
 public:
  explicit Screenshot(AppRuntime& runtime);
  int width() const { return width_; }
  int height() const { return height_; }
  Rgb at(int x, int y) const { return pixels_[static_cast<size_t>(y) * width_ + x]; }
  // The pixels of the rectangle [x1, x2) by [y1, y2) that `ink` picks.
  std::vector<bool> mask(int x1, int y1, int x2, int y2, const std::function<bool(Rgb)>& ink) const;
  PixelBox bounds(int x1, int y1, int x2, int y2, const std::function<bool(Rgb)>& ink) const;
  // How many separate marks (8-connected groups of picked pixels) the rectangle holds.
  int marks(int x1, int y1, int x2, int y2, const std::function<bool(Rgb)>& ink) const;
  // The runs of rows of the rectangle that hold picked pixels: the drawn lines of a text.
  std::vector<std::pair<int, int>> bands(int x1, int y1, int x2, int y2,
                                         const std::function<bool(Rgb)>& ink) const;

 private:
  int width_ = 0, height_ = 0;
  std::vector<Rgb> pixels_;
};

}  // namespace codeswap
