#pragma once
// The forms of the texts the player enters: e-mail addresses and codes.

#include <cstddef>
#include <string_view>

namespace codeswap {

// The longest e-mail address the service takes.
inline constexpr size_t longest_address = 254;

// 1 when the text is an acceptable e-mail address (at most longest_address long), else 0.
int string_is_email(std::string_view text);

// True when the text, without its "-" and ".", holds only letters and digits (the empty text
// included).
bool code_is_acceptable(std::string_view code);

// The longest code the service takes.
inline constexpr size_t longest_code = 64;

// True for a code the player can post: acceptable, not empty and at most longest_code long.
bool code_can_be_posted(std::string_view code);

}  // namespace codeswap
