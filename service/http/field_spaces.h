#pragma once
// How HTTP reads a field's text: spaces and tabs are allowed around a value and around each
// item of a list in it, and names and codings compare without case.

#include <string_view>

namespace codeswap {

std::string_view without_field_spaces(std::string_view text);
// Equal but for the case of ASCII letters.
bool same_without_case(std::string_view a, std::string_view b);

}  // namespace codeswap
