// The service's form body: decoding never fails unsafely, what it lets through is UTF-8, and a
// decoded body encoded again decodes to the same pairs.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "service/text/form_body.h"
#include "service/text/utf8_text.h"

namespace {

std::string encode(const std::string& text) {
  static constexpr char kHex[] = "0123456789ABCDEF";
  std::string out;
  for (const char c : text) {
    const auto byte = static_cast<unsigned char>(c);
    out += '%';
    out += kHex[byte >> 4];
    out += kHex[byte & 15];
  }
  return out;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string body(reinterpret_cast<const char*>(data), size);
  const auto form = codeswap::FormBody::decode(body);
  if (!form) return 0;
  std::string again;
  for (const auto& [name, value] : form->pairs()) {
    if (name.empty() || !codeswap::is_valid_utf8(name) || !codeswap::is_valid_utf8(value)) {
      std::abort();
    }
    if (!again.empty()) again += '&';
    again += encode(name) + "=" + encode(value);
  }
  const auto decoded = codeswap::FormBody::decode(again);
  if (!decoded || decoded->pairs() != form->pairs()) std::abort();
  return 0;
}
