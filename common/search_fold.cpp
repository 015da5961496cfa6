#include "common/search_fold.h"

#include <utf8proc.h>

#include <cstdlib>

namespace codeswap {

namespace {

// Accents of Latin, Greek, Cyrillic and the like live in these blocks. Other marks carry
// meaning: the kana voiced marks (U+3099, U+309A) tell "ga" from "ka", and the vowel signs of
// Indic scripts are letters in all but name.
bool is_accent(utf8proc_int32_t c) {
  return (c >= 0x0300 && c <= 0x036F) || (c >= 0x1AB0 && c <= 0x1AFF) ||
         (c >= 0x1DC0 && c <= 0x1DFF) || (c >= 0x20D0 && c <= 0x20FF) ||
         (c >= 0xFE20 && c <= 0xFE2F);
}

std::string mapped(std::string_view utf8, utf8proc_option_t options) {
  utf8proc_uint8_t* out = nullptr;
  const utf8proc_ssize_t length =
      utf8proc_map(reinterpret_cast<const utf8proc_uint8_t*>(utf8.data()),
                   static_cast<utf8proc_ssize_t>(utf8.size()), &out, options);
  std::string text;
  if (length > 0) text.assign(reinterpret_cast<const char*>(out), static_cast<std::size_t>(length));
  std::free(out);  // also after an error, should one leave a buffer behind
  return text;
}

bool is_space(char c) { return c == ' ' || (c >= '\t' && c <= '\r'); }

}  // namespace

std::string search_fold(std::string_view utf8) {
  // Case folded and fully decomposed, so every accent stands on its own.
  const std::string decomposed =
      mapped(utf8, static_cast<utf8proc_option_t>(UTF8PROC_STABLE | UTF8PROC_COMPAT |
                                                  UTF8PROC_DECOMPOSE | UTF8PROC_CASEFOLD));
  std::string kept;
  kept.reserve(decomposed.size());
  const auto* bytes = reinterpret_cast<const utf8proc_uint8_t*>(decomposed.data());
  utf8proc_ssize_t at = 0;
  const auto size = static_cast<utf8proc_ssize_t>(decomposed.size());
  while (at < size) {
    utf8proc_int32_t c = 0;
    const utf8proc_ssize_t length = utf8proc_iterate(bytes + at, size - at, &c);
    if (length <= 0) return {};
    if (!is_accent(c)) kept.append(decomposed, static_cast<std::size_t>(at), length);
    at += length;
  }
  // Composed again, so that a kana and its voiced mark are one code point, as typed.
  return mapped(kept, static_cast<utf8proc_option_t>(UTF8PROC_STABLE | UTF8PROC_COMPOSE));
}

std::string search_query_key(std::string_view query) {
  // Folding turns every kind of space (no-break, ideographic, ...) into an ASCII one.
  std::string key = search_fold(query);
  std::size_t begin = 0;
  while (begin < key.size() && is_space(key[begin])) ++begin;
  std::size_t end = key.size();
  while (end > begin && is_space(key[end - 1])) --end;
  return key.substr(begin, end - begin);
}

}  // namespace codeswap
