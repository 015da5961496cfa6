#pragma once
// Text that comes from outside (service replies, the local files, the clipboard, dialog
// answers), taken in as well-formed UTF-8 and within a bound: a byte that starts no valid
// character becomes U+FFFD, and a cut falls between characters, never inside one.

#include <cstddef>
#include <string>
#include <string_view>

namespace codeswap {

// Bounds in characters, a little above the longest the service sends or takes, so that a huge
// text cannot slow every frame down or fill the memory.
namespace text_bound {
inline constexpr size_t name = 256;      // game names
inline constexpr size_t url = 2048;      // game web pages
inline constexpr size_t code = 80;       // codes: the service takes at most 64
inline constexpr size_t pass = 80;       // the service's passes have 32
inline constexpr size_t word = 64;       // kinds, ids, counts and the per-game values
inline constexpr size_t address = 300;   // e-mail addresses: the service takes at most 254
inline constexpr size_t message = 1024;  // the update notice
inline constexpr size_t record = 1024;   // a code-log record: name, code and URL as read back
}  // namespace text_bound

// The text repaired and cut to at most `max_chars` characters.
std::string incoming_text(std::string_view text, size_t max_chars);

// The number of characters of a text, each invalid byte counting as one.
size_t char_count(std::string_view text);

}  // namespace codeswap
