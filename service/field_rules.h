#pragma once
// Forms that request values must have before the service acts on them.

#include <cstdint>
#include <optional>
#include <string_view>

namespace codeswap {

// The address the app registers with: letters, digits, ".", "_", "-" and one "@", a non-empty
// name before it and a dotted domain after it; at most 254 characters.
bool is_email_address(std::string_view text);

// A friend code: 1 to 64 letters, digits, "-" and ".".
bool is_code_text(std::string_view text);

// A decimal number of at most 18 digits, no sign. Nothing otherwise.
std::optional<std::int64_t> parse_decimal(std::string_view text);

}  // namespace codeswap
