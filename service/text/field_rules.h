#pragma once
// Forms that request values must have before the service acts on them.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace codeswap {

// The address the app registers with: letters, digits, ".", "_", "-" and one "@", a non-empty
// name before it and a dotted domain after it; at most 254 characters.
bool is_email_address(std::string_view text);

// One form for every case variant of an address ("Ann@Example.com" and "ann@example.com" are one
// mailbox): the address in lower case. Addresses are ASCII, so no other folding is needed.
std::string address_key(std::string_view email);

// A friend code: 1 to 64 letters, digits, "-" and ".".
bool is_code_text(std::string_view text);

// A decimal number of at most 18 digits, no sign. Nothing otherwise.
std::optional<std::int64_t> parse_decimal(std::string_view text);

}  // namespace codeswap
