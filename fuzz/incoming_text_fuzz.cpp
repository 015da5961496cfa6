// Text from outside as the app takes it in: always valid UTF-8, within its bound in characters,
// and taken in again unchanged.
#include <utf8proc.h>

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "app/incoming_text.h"

namespace {

bool valid_utf8(const std::string& text) {
  const auto* p = reinterpret_cast<const utf8proc_uint8_t*>(text.data());
  utf8proc_ssize_t left = static_cast<utf8proc_ssize_t>(text.size());
  while (left > 0) {
    utf8proc_int32_t c = 0;
    const utf8proc_ssize_t n = utf8proc_iterate(p, left, &c);
    if (n <= 0) return false;
    p += n;
    left -= n;
  }
  return true;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size == 0) return 0;
  const std::size_t bound = data[0];
  const std::string text(reinterpret_cast<const char*>(data) + 1, size - 1);
  const std::string taken = codeswap::incoming_text(text, bound);
  if (!valid_utf8(taken) || codeswap::char_count(taken) > bound) std::abort();
  if (codeswap::incoming_text(taken, bound) != taken) std::abort();
  return 0;
}
