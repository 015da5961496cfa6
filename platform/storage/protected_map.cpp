#include "platform/storage/protected_map.h"

#include <sodium.h>

#include <bit>
#include <cstdint>
#include <cstring>
#include <vector>

#include "platform/device/debug_log.h"
#include "platform/storage/atomic_file.h"

namespace platform {
namespace {

constexpr char kMagic[4] = {'C', 'S', 'P', 'M'};
constexpr unsigned char kVersion = 1;
constexpr std::size_t kHeaderSize = sizeof kMagic + 1;
constexpr std::size_t kNonceSize = crypto_aead_xchacha20poly1305_ietf_NPUBBYTES;
constexpr std::size_t kTagSize = crypto_aead_xchacha20poly1305_ietf_ABYTES;
constexpr char kKeyContext[] = "codeswap protected map key v1";

enum Tag : unsigned char { kText = 0, kNumber = 1 };

// Entries: a 32-bit count, then per entry the key, a tag byte and the value. Lengths and numbers
// are little-endian so a file moves between machines.
void put_u32(std::string& out, uint32_t value) {
  for (int i = 0; i < 4; ++i) out += static_cast<char>((value >> (8 * i)) & 0xff);
}
void put_u64(std::string& out, uint64_t value) {
  for (int i = 0; i < 8; ++i) out += static_cast<char>((value >> (8 * i)) & 0xff);
}
void put_text(std::string& out, std::string_view text) {
  put_u32(out, static_cast<uint32_t>(text.size()));
  out += text;
}

std::string encode(const StoredMap& map) {
  std::string out;
  put_u32(out, static_cast<uint32_t>(map.size()));
  for (const auto& [key, value] : map) {
    put_text(out, key);
    if (const auto* text = std::get_if<std::string>(&value)) {
      out += static_cast<char>(kText);
      put_text(out, *text);
    } else {
      out += static_cast<char>(kNumber);
      put_u64(out, std::bit_cast<uint64_t>(std::get<double>(value)));
    }
  }
  return out;
}

class Reader {
 public:
  explicit Reader(std::string_view data) : data_(data) {}
  bool u64(uint64_t& value, int bytes = 8) {
    if (data_.size() < static_cast<std::size_t>(bytes)) return false;
    value = 0;
    for (int i = 0; i < bytes; ++i) {
      value |= static_cast<uint64_t>(static_cast<unsigned char>(data_[i])) << (8 * i);
    }
    data_.remove_prefix(bytes);
    return true;
  }
  bool u32(uint32_t& value) {
    uint64_t wide = 0;
    if (!u64(wide, 4)) return false;
    value = static_cast<uint32_t>(wide);
    return true;
  }
  bool byte(unsigned char& value) {
    if (data_.empty()) return false;
    value = static_cast<unsigned char>(data_.front());
    data_.remove_prefix(1);
    return true;
  }
  bool text(std::string& value) {
    uint32_t size = 0;
    if (!u32(size) || data_.size() < size) return false;
    value.assign(data_.substr(0, size));
    data_.remove_prefix(size);
    return true;
  }
  bool done() const { return data_.empty(); }

 private:
  std::string_view data_;
};

std::optional<StoredMap> decode(std::string_view data) {
  Reader reader(data);
  uint32_t count = 0;
  if (!reader.u32(count)) return std::nullopt;
  StoredMap map;
  for (uint32_t i = 0; i < count; ++i) {
    std::string key;
    unsigned char tag = 0;
    if (!reader.text(key) || !reader.byte(tag)) return std::nullopt;
    if (tag == kText) {
      std::string text;
      if (!reader.text(text)) return std::nullopt;
      map[std::move(key)] = std::move(text);
    } else if (tag == kNumber) {
      uint64_t bits = 0;
      if (!reader.u64(bits)) return std::nullopt;
      map[std::move(key)] = std::bit_cast<double>(bits);
    } else {
      return std::nullopt;
    }
  }
  if (!reader.done()) return std::nullopt;
  return map;
}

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
  const std::string plain = encode(map);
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
  std::optional<StoredMap> map = decode(plain);
  sodium_memzero(plain.data(), plain.size());
  if (!map) {
    debug_log().warn("protected file " + path.string() + " holds malformed entries; ignored");
  }
  return map;
}

}  // namespace platform
