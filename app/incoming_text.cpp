#include "app/incoming_text.h"

namespace codeswap {
namespace {

// The length in bytes of the well-formed character at `i`, or 0 when the byte there starts
// none: no overlong forms, no surrogates, nothing past U+10FFFF.
size_t char_length(std::string_view t, size_t i) {
  const auto byte = [&](size_t k) { return static_cast<unsigned char>(t[k]); };
  const unsigned char lead = byte(i);
  if (lead < 0x80) return 1;
  size_t extra = 0;
  unsigned char low = 0x80, high = 0xBF;  // the range of the second byte
  if (lead >= 0xC2 && lead <= 0xDF) {
    extra = 1;
  } else if (lead >= 0xE0 && lead <= 0xEF) {
    extra = 2;
    if (lead == 0xE0) low = 0xA0;
    if (lead == 0xED) high = 0x9F;
  } else if (lead >= 0xF0 && lead <= 0xF4) {
    extra = 3;
    if (lead == 0xF0) low = 0x90;
    if (lead == 0xF4) high = 0x8F;
  } else {
    return 0;
  }
  if (i + extra >= t.size()) return 0;
  if (byte(i + 1) < low || byte(i + 1) > high) return 0;
  for (size_t k = 2; k <= extra; ++k)
    if ((byte(i + k) & 0xC0) != 0x80) return 0;
  return extra + 1;
}

constexpr std::string_view replacement = "\xEF\xBF\xBD";  // U+FFFD

}  // namespace

std::string incoming_text(std::string_view text, size_t max_chars) {
  std::string out;
  size_t i = 0;
  for (size_t chars = 0; i < text.size() && chars < max_chars; ++chars) {
    const size_t n = char_length(text, i);
    if (n == 0) {
      out += replacement;
      ++i;
    } else {
      out.append(text, i, n);
      i += n;
    }
  }
  return out;
}

size_t char_count(std::string_view text) {
  size_t chars = 0;
  for (size_t i = 0; i < text.size(); ++chars) {
    const size_t n = char_length(text, i);
    i += n == 0 ? 1 : n;
  }
  return chars;
}

}  // namespace codeswap
