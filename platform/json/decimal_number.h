#pragma once
// A whole text read as a decimal number the way std::from_chars reads one (no leading spaces or
// "+", no hexadecimal; "inf" and "nan" as words), which the browser build's C++ library lacks
// for floating point.

#include <optional>
#include <string>
#include <string_view>

namespace platform {

// The shortest text that reads back as `value`, as std::to_chars(first, last, value) writes it:
// fixed or scientific, whichever is shorter ("0.5", "1e+20", "1e-05").
std::string shortest_decimal(double value);

// nullopt when `text` is not entirely such a number, or its value is out of a double's range.
std::optional<double> parse_decimal(std::string_view text);

}  // namespace platform
