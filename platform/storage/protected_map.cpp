#include "platform/storage/protected_map.h"

#include <sodium.h>

#include <cstdint>
#include <cstring>
#include <vector>

#include "platform/device/debug_log.h"
#include "platform/storage/atomic_file.h"
#include "platform/storage/protected_map_codec.h"

namespace platform {
namespace {

constexpr char kMagic[4] = {'C', 'S', 'P', 'M'};
constexpr unsigned char kVersion = 1;
constexpr std::size_t kHeaderSize = sizeof kMagic + 1;
constexpr std::size_t kNonceSize = crypto_aead_xchacha20poly1305_ietf_NPUBBYTES;
constexpr std::size_t kTagSize = crypto_aead_xchacha20poly1305_ietf_ABYTES;
constexpr char kKeyContext[] = "codeswap protected map key v1";

}  // namespace

SodiumProtectedMap::SodiumProtectedMap(std::string_view key_setting) {
  if (sodium_init() < 0) {
    debug_log().warn("libsodium could not start; the protected settings file is unavailable");
    return;
  }
  ready_ = crypto_generichash(
               key_, sizeof key_, reinterpret_cast<const unsigned char*>(key_setting.data()),
               key_setting.size(), reinterpret_cast<const unsigned char*>(kKeyContext),
               sizeof kKeyContext - 1) == 0;
}

SodiumProtectedMap::~SodiumProtectedMap() { sodium_memzero(key_, sizeof key_); }

bool SodiumProtectedMap::save(const std::filesystem::path& path, const StoredMap& map) {
  if (!ready_) {
    debug_log().warn("protected file " + path.string() + " not saved: no key");
    return false;
  }
  const std::string plain = encode_entries(map);
  std::string file(kHeaderSize + kNonceSize + plain.size() + kTagSize, '\0');
  auto* bytes = reinterpret_cast<unsigned char*>(file.data());
  std::memcpy(bytes, kMagic, sizeof kMagic);
  bytes[sizeof kMagic] = kVersion;
  unsigned char* nonce = bytes + kHeaderSize;
  randombytes_buf(nonce, kNonceSize);
  unsigned long long cipher_size = 0;
  crypto_aead_xchacha20poly1305_ietf_encrypt(
      nonce + kNonceSize, &cipher_size, reinterpret_cast<const unsigned char*>(plain.data()),
      plain.size(), bytes, kHeaderSize, nullptr, nonce, key_);
  file.resize(kHeaderSize + kNonceSize + cipher_size);
  return write_file_atomically(path, file);
}

std::optional<StoredMap> SodiumProtectedMap::load(const std::filesystem::path& path) {
  std::optional<std::string> file = read_whole_file(path);
  if (!file) {
    debug_log().write("protected file " + path.string() + " not found or unreadable");
    return std::nullopt;
  }
  if (!ready_) {
    debug_log().warn("protected file " + path.string() + " not loaded: no key");
    return std::nullopt;
  }
  if (file->size() < kHeaderSize + kNonceSize + kTagSize) {
    debug_log().warn("protected file " + path.string() + " is truncated; ignored");
    return std::nullopt;
  }
  const auto* bytes = reinterpret_cast<const unsigned char*>(file->data());
  if (std::memcmp(bytes, kMagic, sizeof kMagic) != 0 || bytes[sizeof kMagic] != kVersion) {
    debug_log().warn("protected file " + path.string() + " has an unknown format; ignored");
    return std::nullopt;
  }
  const unsigned char* nonce = bytes + kHeaderSize;
  const unsigned char* cipher = nonce + kNonceSize;
  const std::size_t cipher_size = file->size() - kHeaderSize - kNonceSize;
  std::string plain(cipher_size - kTagSize, '\0');
  unsigned long long plain_size = 0;
  if (crypto_aead_xchacha20poly1305_ietf_decrypt(reinterpret_cast<unsigned char*>(plain.data()),
                                                 &plain_size, nullptr, cipher, cipher_size, bytes,
                                                 kHeaderSize, nonce, key_) != 0) {
    debug_log().warn("protected file " + path.string() +
                     " failed its check (altered, cut short or another key); ignored");
    return std::nullopt;
  }
  plain.resize(plain_size);
  std::optional<StoredMap> map = decode_entries(plain);
  sodium_memzero(plain.data(), plain.size());
  if (!map) {
    debug_log().warn("protected file " + path.string() + " holds malformed entries; ignored");
  }
  return map;
}

}  // namespace platform
