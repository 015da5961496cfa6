#pragma once
// The app's colours: 24-bit integers with blue in the top byte and red in the low byte
// (0xBBGGRR), so 255 is red and 4235519 the orange accent.

#include <cstdint>

namespace platform {

struct Rgb {
  int red = 0, green = 0, blue = 0;
  bool operator==(const Rgb&) const = default;
};

// Channels outside 0 to 255 are clamped.
int32_t make_colour(int red, int green, int blue);
Rgb split_colour(int32_t colour);
// Each channel moved from `a` toward `b` by `amount` (0 gives a, 1 gives b; clamped to that range),
// rounded to the nearest level.
int32_t merge_colour(int32_t a, int32_t b, double amount);

// The named colours the toolkit and the app draw with.
namespace colours {
inline constexpr int kBlack = 0, kWhite = 16777215, kSilver = 12632256, kGrey = 8421504,
                     kDarkGrey = 4210752, kOrange = 4235519, kNavy = 8388608, kBlue = 16711680,
                     kGreen = 32768, kYellow = 65535, kRed = 255, kDarkRed = 128, kTeal = 8421376;
}  // namespace colours

}  // namespace platform
