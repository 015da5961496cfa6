#pragma once
// SHA-1 of a byte string, as the protocol's digests need it.

#include <string>
#include <string_view>

namespace codeswap {

// Lower-case hexadecimal SHA-1 (40 digits) of the bytes of `text`.
std::string sha1_hex(std::string_view text);

}  // namespace codeswap
