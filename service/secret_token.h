#pragma once
// Random secrets (validation tokens, passes) and the hashes under which they are stored.

#include <cstddef>
#include <cstdint>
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

// A keyed 64-bit hash (SipHash) of a secret, under a key drawn once per process: for finding a
// secret again in memory at a fraction of secret_hash's cost, never for storing one. Without
// the key, matching a given fingerprint takes about 2^63 tries.
std::uint64_t secret_fingerprint(std::string_view secret);

}  // namespace codeswap
