#include "platform/device/colour.h"

#include <algorithm>
#include <cmath>

namespace platform {

int32_t make_colour(int red, int green, int blue) {
  red = std::clamp(red, 0, 255);
  green = std::clamp(green, 0, 255);
  blue = std::clamp(blue, 0, 255);
  return static_cast<int32_t>(red | (green << 8) | (blue << 16));
}

Rgb split_colour(int32_t colour) {
  return {colour & 0xff, (colour >> 8) & 0xff, (colour >> 16) & 0xff};
}

int32_t merge_colour(int32_t a, int32_t b, double amount) {
  if (std::isnan(amount)) amount = 0;
  amount = std::clamp(amount, 0.0, 1.0);
  const Rgb from = split_colour(a);
  const Rgb to = split_colour(b);
  auto mix = [amount](int x, int y) { return static_cast<int>(std::lround(x + (y - x) * amount)); };
  return make_colour(mix(from.red, to.red), mix(from.green, to.green), mix(from.blue, to.blue));
}

}  // namespace platform
