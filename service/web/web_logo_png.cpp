/*
 * Draws the logo by evaluating it at points and packs the result into a PNG, with zlib for
 * compression and checksums. For each pixel draw_png asks paint for the colour at nine points, and
 * paint lays disc, cards and arcs over one another by testing the point against each shape. The
 * averaged rows are compressed whole and wrapped in chunks. web_logo_png runs this once and
 * returns the same string afterwards.
 */
#include "service/web/web_logo_png.h"

#include <zlib.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <vector>

namespace codeswap {

namespace {

// Channels run from 0 to 1 with straight alpha. The default is transparent: bare background in
// paint, and "no edge" to card_colour.
struct Colour {
  float r = 0, g = 0, b = 0, a = 0;
};

Colour hex(std::uint32_t rgb) {
  return {static_cast<float>((rgb >> 16) & 0xff) / 255.0f,
          static_cast<float>((rgb >> 8) & 0xff) / 255.0f, static_cast<float>(rgb & 0xff) / 255.0f,
          1.0f};
}

// Signed distance to a box centred on the origin with rounded corners: negative inside.
float rounded_box(float x, float y, float half_w, float half_h, float radius) {
  // The box is first shrunk by the radius: 46 by 26 with radius 10 leaves 36 by 16, and taking 10
  // off the distance to that rounds the corners.
  const float qx = std::abs(x) - half_w + radius;
  const float qy = std::abs(y) - half_h + radius;
  const float outside = std::hypot(std::max(qx, 0.0f), std::max(qy, 0.0f));
  return outside + std::min(std::max(qx, qy), 0.0f) - radius;
}

// `t` holds three corners as x, y pairs. Accepting all signs positive or all negative lets the
// corners be listed in either turning direction.
bool in_triangle(float x, float y, const std::array<float, 6>& t) {
  const auto side = [&](int a, int b) {
    return (t[b] - t[a]) * (y - t[a + 1]) - (t[b + 1] - t[a + 1]) * (x - t[a]);
  };
  const float s1 = side(0, 2), s2 = side(2, 4), s3 = side(4, 0);
  return (s1 >= 0 && s2 >= 0 && s3 >= 0) || (s1 <= 0 && s2 <= 0 && s3 <= 0);
}

constexpr float kPi = 3.14159265f;

// One card of the icon: turned by `degrees` and shifted in its own frame, then scaled 0.6
// about the logo's centre, as the icon's SVG places it.
bool card_colour(float x, float y, float degrees, float shift_x, float shift_y, Colour face,
                 Colour edge, Colour pills, Colour& out) {
  // The point is brought into the card's frame by undoing the placement backwards: unscale, turn
  // by minus `degrees`, subtract the shift.
  const float a = -degrees * kPi / 180.0f;
  const float ux = (x - 98.0f) / 0.6f, uy = (y - 65.0f) / 0.6f;
  const float lx = ux * std::cos(a) - uy * std::sin(a) - shift_x;
  const float ly = ux * std::sin(a) + uy * std::cos(a) - shift_y;
  const float d = rounded_box(lx, ly, 46.0f, 26.0f, 10.0f);
  const bool stroked = edge.a > 0;
  // A stroke reaches 1.5 to each side of the outline, so a stroked card also claims points just
  // outside its box. On false, `out` is untouched.
  if (d > (stroked ? 1.5f : 0.0f)) return false;
  out = stroked && d > -1.5f ? edge : face;
  for (const float left : {-34.0f, -16.0f, 2.0f, 20.0f}) {
    if (rounded_box(lx - (left + 6.5f), ly, 6.5f, 4.0f, 4.0f) <= 0) out = pills;
  }
  return true;
}

// The icon's paint at one point of its 120 by 120 view, drawn in its order.
Colour paint(float x, float y) {
  Colour out;
  const float centre = std::hypot(x - 98.0f, y - 65.0f);
  if (centre <= 58.2f + 1.8f) {
    const float t = std::min(std::hypot(x - 98.0f, y - 47.0f) / 72.0f, 1.0f);
    const Colour near = hex(0x31353D), far = hex(0x111316);
    out = {near.r + (far.r - near.r) * t, near.g + (far.g - near.g) * t,
           near.b + (far.b - near.b) * t, 1.0f};
    if (centre >= 58.2f - 1.8f) out = hex(0xFFA040);
  }
  Colour card;
  if (card_colour(x, y, 12.0f, 12.0f, 16.0f, hex(0x1E2126), hex(0xFFA040), hex(0xFFA040), card))
    out = card;
  if (card_colour(x, y, -10.0f, -12.0f, -16.0f, hex(0xF4F0E8), Colour{}, hex(0x800000), card))
    out = card;
  // Two arcs of radius 46.8 about the centre, with an arrow head at each end.
  const float angle = std::atan2(y - 65.0f, x - 98.0f) * 180.0f / kPi;
  if (std::abs(centre - 46.8f) <= 1.8f &&
      ((angle >= -165.0f && angle <= -75.0f) || (angle >= 15.0f && angle <= 105.0f)))
    out = hex(0xFFFFFF);
  if (in_triangle(x, y, {115.85f, 21.33f, 110.47f, 14.3f, 107.67f, 24.73f}) ||
      in_triangle(x, y, {80.15f, 108.67f, 85.53f, 115.7f, 88.33f, 105.27f}))
    out = hex(0xFFFFFF);
  return out;
}

void append_u32(std::string& out, std::uint32_t value) {
  for (int shift = 24; shift >= 0; shift -= 8) out.push_back(static_cast<char>(value >> shift));
}

// The length counts the data alone, while the checksum covers type and data together.
void append_chunk(std::string& png, const char* type, const std::string& data) {
  append_u32(png, static_cast<std::uint32_t>(data.size()));
  const std::string typed = std::string(type, 4) + data;
  png += typed;
  append_u32(png, static_cast<std::uint32_t>(
                      crc32(0, reinterpret_cast<const Bytef*>(typed.data()), typed.size())));
}

std::string draw_png(int size) {
  constexpr int kSamples = 3;  // per side of a pixel, for smooth edges
  std::string raw;
  raw.reserve(static_cast<std::size_t>(size) * (size * 4 + 1));
  // Samples span x 38 to 158 and y 5 to 125, the square that just holds a disc of radius 60 about
  // (98, 65).
  const float step = 120.0f / static_cast<float>(size);
  for (int row = 0; row < size; ++row) {
    raw.push_back(0);  // no filter
    for (int column = 0; column < size; ++column) {
      Colour sum;  // premultiplied
      for (int sy = 0; sy < kSamples; ++sy) {
        for (int sx = 0; sx < kSamples; ++sx) {
          const Colour c = paint(38.0f + (column + (sx + 0.5f) / kSamples) * step,
                                 5.0f + (row + (sy + 0.5f) / kSamples) * step);
          sum.r += c.r * c.a;
          sum.g += c.g * c.a;
          sum.b += c.b * c.a;
          sum.a += c.a;
        }
      }
      const float alpha = sum.a / (kSamples * kSamples);
      // Dividing by the summed alpha, not by nine, keeps edges from darkening: with three of nine
      // samples white, the pixel stays 255 white and its alpha is 85.
      const auto level = [&](float premultiplied) {
        const float value = sum.a > 0 ? premultiplied / sum.a : 0.0f;
        return static_cast<char>(std::lround(std::clamp(value, 0.0f, 1.0f) * 255.0f));
      };
      raw += {level(sum.r), level(sum.g), level(sum.b),
              static_cast<char>(std::lround(alpha * 255.0f))};
    }
  }
  // Goes in as the buffer's capacity and comes back as the length used, hence the resize.
  uLongf packed_size = compressBound(static_cast<uLong>(raw.size()));
  std::string packed(packed_size, '\0');
  compress2(reinterpret_cast<Bytef*>(packed.data()), &packed_size,
            reinterpret_cast<const Bytef*>(raw.data()), static_cast<uLong>(raw.size()), 9);
  packed.resize(packed_size);

  std::string png = "\x89PNG\r\n\x1a\n";
  std::string header;
  append_u32(header, static_cast<std::uint32_t>(size));
  append_u32(header, static_cast<std::uint32_t>(size));
  // The explicit length keeps the zero bytes, which would otherwise end the string.
  header += std::string("\x08\x06\x00\x00\x00", 5);  // 8 bits, RGBA, deflate, no filter, plain
  append_chunk(png, "IHDR", header);
  append_chunk(png, "IDAT", packed);
  append_chunk(png, "IEND", "");
  return png;
}

}  // namespace

const std::string& web_logo_png() {
  static const std::string png = draw_png(kLogoPngSize);
  return png;
}

}  // namespace codeswap
