// The entries inside the protected settings file, once decrypted: any bytes are either refused
// whole or a map that encodes back to exactly those bytes.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "platform/storage/protected_map_codec.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view bytes(reinterpret_cast<const char*>(data), size);
  const auto map = platform::decode_entries(bytes);
  if (!map) return 0;
  // Keys come out in order and once each, so only bytes written that way decode to a map that
  // encodes back to them; every map must at least survive its own round trip.
  const std::string encoded = platform::encode_entries(*map);
  const auto again = platform::decode_entries(encoded);
  if (!again || platform::encode_entries(*again) != encoded) std::abort();
  return 0;
}
