#include "platform/json/decimal_number.h"

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

namespace platform {
namespace {

bool digit(char c) { return c >= '0' && c <= '9'; }

bool same_word(std::string_view text, std::string_view word) {
  if (text.size() != word.size()) return false;
  for (std::size_t i = 0; i < text.size(); ++i)
    if (std::tolower(static_cast<unsigned char>(text[i])) != word[i]) return false;
  return true;
}

bool reads_back(const char* text, double value) { return std::strtod(text, nullptr) == value; }

}  // namespace

std::string shortest_decimal(double value) {
  if (std::isnan(value)) return std::signbit(value) ? "-nan" : "nan";
  if (std::isinf(value)) return value < 0 ? "-inf" : "inf";
  if (value == 0) return std::signbit(value) ? "-0" : "0";
  char scientific[64];
  int digits = 1;
  for (; digits < 17; ++digits) {
    std::snprintf(scientific, sizeof scientific, "%.*e", digits - 1, value);
    if (reads_back(scientific, value)) break;
  }
  std::snprintf(scientific, sizeof scientific, "%.*e", digits - 1, value);
  // The same digits written out in full: as many decimals as the digits reach below the point.
  const int exponent = std::atoi(std::strchr(scientific, 'e') + 1);
  const int decimals = std::max(0, digits - 1 - exponent);
  char fixed[400];
  std::snprintf(fixed, sizeof fixed, "%.*f", decimals, value);
  return std::strlen(fixed) <= std::strlen(scientific) ? fixed : scientific;
}

std::optional<double> parse_decimal(std::string_view text) {
  std::string_view rest = text;
  const bool negative = !rest.empty() && rest.front() == '-';
  if (negative) rest.remove_prefix(1);
  if (same_word(rest, "inf") || same_word(rest, "infinity")) return negative ? -HUGE_VAL : HUGE_VAL;
  if (same_word(rest, "nan")) return negative ? -NAN : NAN;
  // digits, an optional fraction (at least one digit in all), an optional exponent
  std::size_t i = 0, digits = 0;
  while (i < rest.size() && digit(rest[i])) ++i, ++digits;
  if (i < rest.size() && rest[i] == '.') {
    ++i;
    while (i < rest.size() && digit(rest[i])) ++i, ++digits;
  }
  if (digits == 0) return std::nullopt;
  if (i < rest.size() && (rest[i] == 'e' || rest[i] == 'E')) {
    std::size_t j = i + 1;
    if (j < rest.size() && (rest[j] == '+' || rest[j] == '-')) ++j;
    if (j < rest.size() && digit(rest[j])) {
      while (j < rest.size() && digit(rest[j])) ++j;
      i = j;
    }
  }
  if (i != rest.size()) return std::nullopt;
  // Only digits, a point and an exponent are left: strtod reads them exactly as from_chars does.
  const std::string copy(text);
  errno = 0;
  const double value = std::strtod(copy.c_str(), nullptr);
  // Past a double's range either way; a tiny value that still has a denormal form is taken.
  if (errno == ERANGE && (std::isinf(value) || value == 0)) return std::nullopt;
  return value;
}

}  // namespace platform
