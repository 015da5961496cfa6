#pragma once
// The entries of the protected settings file before encryption: a 32-bit count, then per entry
// the key, a tag byte and the value (a text, or the 64 bits of a number), little-endian.

#include <optional>
#include <string>
#include <string_view>

#include "platform/storage/protected_map.h"

namespace platform {

std::string encode_entries(const StoredMap& map);
// Nothing for bytes that are not exactly a list of entries.
std::optional<StoredMap> decode_entries(std::string_view data);

}  // namespace platform
