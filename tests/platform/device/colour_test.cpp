/*
 * Pins how three channels are packed into one integer, red + 256 * green + 65536 * blue, and how
 * two packed colours blend. Channels and blend amounts outside their range are clamped to the
 * nearest end.
 */
#include "platform/device/colour.h"

#include <gtest/gtest.h>

namespace {

using platform::make_colour;
using platform::merge_colour;
using platform::Rgb;
using platform::split_colour;

TEST(Colour, ChannelsSitBlueHighRedLow) {
  // 255 + 160 * 256 + 64 * 65536 = 4235519.
  EXPECT_EQ(make_colour(255, 160, 64), 4235519);  // the orange accent
  EXPECT_EQ(make_colour(128, 0, 0), 128);         // dark red
  EXPECT_EQ(make_colour(0, 0, 255), 16711680);    // blue
  EXPECT_EQ(make_colour(300, -5, 0), 255);        // clamped
  EXPECT_EQ(split_colour(4235519), (Rgb{255, 160, 64}));
  EXPECT_EQ(split_colour(12632256), (Rgb{192, 192, 192}));
}

TEST(Colour, MergeBlendsEachChannel) {
  struct Case {
    int32_t a, b;
    double amount;
    int32_t expected;
  };
  // Each channel is a + (b - a) * amount, rounded to the nearest whole number. Orange to dark red
  // by 0.5 gives red (255 + 128) / 2 = 191.5, so 192, with green 80 and blue 32.
  const std::vector<Case> cases = {
      {0, 16777215, 0.0, 0},
      {0, 16777215, 1.0, 16777215},
      {0, 16777215, 0.5, 8421504},  // 127.5 rounds to 128 on every channel: the grey
      {16777215, 0, 0.5, make_colour(128, 128, 128)},
      {255, 16711680, 0.25, make_colour(191, 0, 64)},
      {4235519, 128, 0.5, make_colour(192, 80, 32)},
      {0, 8421376, 0.75, make_colour(0, 96, 96)},
      {4235519, 4235519, 0.3, 4235519},
      {0, 16777215, -1.0, 0},  // amounts outside 0..1 stop at the ends
      {0, 16777215, 2.0, 16777215},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(merge_colour(c.a, c.b, c.amount), c.expected)
        << c.a << " to " << c.b << " by " << c.amount;
  }
}

}  // namespace
