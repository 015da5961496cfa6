#pragma once
// The three request digests: "s" proves the action, "a" proves the address for reading or
// writing. Each is the SHA-1 of prefix + value + suffix with the matching salts.

#include <string>
#include <string_view>

#include "common/digest_salts.h"

namespace codeswap {

std::string action_digest(const DigestSalts& salts, std::string_view action);
std::string read_digest(const DigestSalts& salts, std::string_view userid);
std::string write_digest(const DigestSalts& salts, std::string_view userid);

}  // namespace codeswap
