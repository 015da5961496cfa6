#pragma once
// UTF-8 checks for text that comes from outside.

#include <cstddef>
#include <optional>
#include <string_view>

namespace codeswap {

// True for well-formed UTF-8: no overlong forms, no surrogates, nothing above U+10FFFF.
bool is_valid_utf8(std::string_view text);

// True when every byte is below 0x80.
bool is_ascii(std::string_view text);

// The number of code points, or nothing for text that is not valid UTF-8.
std::optional<std::size_t> utf8_length(std::string_view text);

}  // namespace codeswap
