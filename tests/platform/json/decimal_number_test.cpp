/*
 * Holds parse_decimal and shortest_decimal to the standard library, which computes the expected
 * results while the test runs. For reading, both must agree on which texts are numbers as well as
 * on the values; for writing, the strings must match character for character.
 */
#include "platform/json/decimal_number.h"

#include <gtest/gtest.h>

#include <charconv>
#include <cmath>
#include <string>

namespace platform {
namespace {

// The browser build reads numbers with parse_decimal where the desktop's library has
// std::from_chars: both must take and refuse the same texts, with the same values.
TEST(ParseDecimal, ReadsWhatFromCharsReads) {
  const std::string cases[] = {"0",
                               "-0",
                               "12",
                               "-12",
                               "3.25",
                               ".5",
                               "5.",
                               "-.5",
                               "1e3",
                               "1E-3",
                               "2.5e+2",
                               "1e",
                               "1e+",
                               "1.5e3x",
                               "",
                               "-",
                               ".",
                               "+1",
                               " 1",
                               "1 ",
                               "0x10",
                               "1,5",
                               "inf",
                               "-INF",
                               "Infinity",
                               "nan",
                               "infx",
                               "1e400",
                               "-1e400",
                               "1e-400",
                               "123456789012345678901234567890",
                               "007",
                               "1..2",
                               "e5",
                               "--1",
                               "4.9e-324"};
  for (const std::string& text : cases) {
    double expected = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), expected);
    // from_chars stops at the first character it can't use, so success alone is not enough.
    // "1.5e3x" reads as 1500 but leaves the x, and counts as refused; "1e400" is refused for its
    // range error.
    const bool taken = error == std::errc() && end == text.data() + text.size();
    const std::optional<double> got = parse_decimal(text);
    ASSERT_EQ(got.has_value(), taken) << '"' << text << '"';
    if (!taken) continue;
    // NaN never equals itself, so it needs a check of its own.
    if (std::isnan(expected)) {
      EXPECT_TRUE(std::isnan(*got)) << text;
    } else {
      EXPECT_EQ(*got, expected) << text;
      // -0.0 == 0.0 holds, so only the sign bit shows that "-0" kept its sign.
      EXPECT_EQ(std::signbit(*got), std::signbit(expected)) << text;
    }
  }
}

TEST(ShortestDecimal, WritesWhatToCharsWrites) {
  // to_chars takes the shorter of fixed and scientific form, and fixed on a tie. So 0.001 stays
  // "0.001", as long as "1e-03", while 1e-4 becomes "1e-04", shorter than "0.0001".
  const double cases[] = {
      0.5,    -0.5,   0.1,  1.0 / 3,    2.0 / 3, 1e20,     1.5e20,
      1e21,   1e-5,   1e-4, 0.001,      123.456, -1e-300,  5e-324,
      1e300,  9.5e15, 1e16, 12345678.9, 3.14159, 0.000123, 1.7976931348623157e308,
      100.25, -0.0,   0.0,  1e100};
  for (const double value : cases) {
    char buffer[128];
    const auto result = std::to_chars(buffer, buffer + sizeof buffer, value);
    // to_chars writes no terminator; result.ptr marks where the text ends.
    EXPECT_EQ(shortest_decimal(value), std::string(buffer, result.ptr)) << value;
  }
}

}  // namespace
}  // namespace platform
