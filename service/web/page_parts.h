#pragma once
// Small pieces both the catalogue and the game page show the same way.

#include <cstdint>
#include <string>
#include <string_view>

namespace codeswap {

// "no codes", "1 code", "12 codes".
std::string codes_count_text(std::int64_t count);

// "250 codes", or "200 of 250 codes" when only the first `listed` are on the page.
std::string listed_count_text(std::int64_t listed, std::int64_t total);

// How long ago a moment was, as players say it ("just now", "5 min ago", "2 h ago",
// "3 days ago"), in a <time> element that holds the exact moment.
std::string age_html(std::int64_t at, std::int64_t now);

// The game's kind as a pill, or nothing for a game without one.
std::string kind_pill(std::string_view kind);

// Only http and https addresses become links: the catalogue file checks no scheme, and a page
// must not carry a javascript: or data: link whatever the file says.
bool is_web_link(std::string_view url);

}  // namespace codeswap
