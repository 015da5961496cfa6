#pragma once
// The catalogue search: a game matches when its name holds the search text, letter case aside.
// Both are folded by Unicode rules (NFKC with case folding), so "ÉTÉ" finds "Café Été" and a
// full-width "ＡＢＣ" finds "abc".

#include <string>
#include <string_view>

namespace codeswap {

// The text as the search compares it.
std::string folded_for_search(std::string_view text);

bool search_matches(std::string_view name, std::string_view search);

}  // namespace codeswap
