#pragma once
// Random secrets (validation tokens, passes) and the hashes under which they are stored.

#include <cstddef>
#include <string>
#include <string_view>

namespace codeswap {

// Initialises libsodium; false when it cannot be used. Safe to call more than once.
bool init_secret_source();

// `bytes` random bytes from libsodium as lower-case hex.
std::string random_hex(std::size_t bytes);

// The stored form of a secret: hex BLAKE2b-256. The secrets are long random values, so a fast
// hash is enough: there is nothing to guess from it.
std::string secret_hash(std::string_view secret);

}  // namespace codeswap
