/*
 * Draws random secrets and derives two digests from them: an unkeyed hash that comes out the same
 * in every process, and a keyed fingerprint that is comparable only within one.
 */
#include "service/secret_token.h"

#include <sodium.h>

#include <array>
#include <cstring>
#include <vector>

namespace codeswap {

namespace {

std::string to_hex(const unsigned char* data, std::size_t size) {
  // sodium_bin2hex ends its text with a NUL, hence the extra character that is removed again: 2
  // bytes need 5 characters and leave 4.
  std::string hex(size * 2 + 1, '\0');
  sodium_bin2hex(hex.data(), hex.size(), data, size);
  hex.pop_back();
  return hex;
}

}  // namespace

// sodium_init answers 1 when it has run before, so only a negative result is a failure.
bool init_secret_source() { return sodium_init() >= 0; }

std::string random_hex(std::size_t bytes) {
  std::vector<unsigned char> buffer(bytes);
  randombytes_buf(buffer.data(), buffer.size());
  return to_hex(buffer.data(), buffer.size());
}

std::string secret_hash(std::string_view secret) {
  unsigned char digest[crypto_generichash_BYTES];
  crypto_generichash(digest, sizeof digest, reinterpret_cast<const unsigned char*>(secret.data()),
                     secret.size(), nullptr, 0);
  return to_hex(digest, sizeof digest);
}

std::uint64_t secret_fingerprint(std::string_view secret) {
  // Drawn on the first call; threads arriving together wait for that one initialisation, so they
  // all use the same key.
  static const auto key = [] {
    std::array<unsigned char, crypto_shorthash_KEYBYTES> drawn{};
    init_secret_source();
    randombytes_buf(drawn.data(), drawn.size());
    return drawn;
  }();
  std::array<unsigned char, crypto_shorthash_BYTES> hash{};
  crypto_shorthash(hash.data(), reinterpret_cast<const unsigned char*>(secret.data()),
                   secret.size(), key.data());
  std::uint64_t fingerprint = 0;
  std::memcpy(&fingerprint, hash.data(), sizeof fingerprint);
  return fingerprint;
}

}  // namespace codeswap
