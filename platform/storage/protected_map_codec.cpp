#include "platform/storage/protected_map_codec.h"

#include <cstdint>
#include <cstring>

namespace platform {
namespace {

enum Tag : unsigned char { kText = 0, kNumber = 1 };

// std::bit_cast, which the browser build's C++ library lacks.
uint64_t double_bits(double value) {
  uint64_t bits = 0;
  std::memcpy(&bits, &value, sizeof bits);
  return bits;
}

double bits_double(uint64_t bits) {
  double value = 0;
  std::memcpy(&value, &bits, sizeof value);
  return value;
}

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

}  // namespace

std::string encode_entries(const StoredMap& map) {
  std::string out;
  put_u32(out, static_cast<uint32_t>(map.size()));
  for (const auto& [key, value] : map) {
    put_text(out, key);
    if (const auto* text = std::get_if<std::string>(&value)) {
      out += static_cast<char>(kText);
      put_text(out, *text);
    } else {
      out += static_cast<char>(kNumber);
      put_u64(out, double_bits(std::get<double>(value)));
    }
  }
  return out;
}

namespace {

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

}  // namespace

std::optional<StoredMap> decode_entries(std::string_view data) {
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
      map[std::move(key)] = bits_double(bits);
    } else {
      return std::nullopt;
    }
  }
  if (!reader.done()) return std::nullopt;
  return map;
}

}  // namespace platform
