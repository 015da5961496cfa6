// Text from outside as the app takes it in: always valid UTF-8, within its bound in characters,
// and taken in again unchanged.

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "app/incoming_text.h"
#include "fuzz/valid_utf8.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size == 0) return 0;
  const std::size_t bound = data[0];
  const std::string text(reinterpret_cast<const char*>(data) + 1, size - 1);
  const std::string taken = codeswap::incoming_text(text, bound);
  if (!valid_utf8(taken) || codeswap::char_count(taken) > bound) std::abort();
  if (codeswap::incoming_text(taken, bound) != taken) std::abort();
  return 0;
}
