#pragma once
// HTTP allows spaces and tabs around a field's value and around each item of a list in it.

#include <string_view>

namespace codeswap {

std::string_view without_field_spaces(std::string_view text);

}  // namespace codeswap
