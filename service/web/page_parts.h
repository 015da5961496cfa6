#pragma once
// Small pieces both the catalogue and the game page show the same way.

#include <cstdint>
#include <string>
#include <string_view>

namespace codeswap {

// "no codes", "1 code", "12 codes".
std::string codes_count_text(std::int64_t count);

// The game's kind as a pill, or nothing for a game without one.
std::string kind_pill(std::string_view kind);

// Only http and https addresses become links: the catalogue file checks no scheme, and a page
// must not carry a javascript: or data: link whatever the file says.
bool is_web_link(std::string_view url);

}  // namespace codeswap
