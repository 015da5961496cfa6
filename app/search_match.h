#pragma once
// The catalogue search: a game matches when its name holds the search text, letter case and
// accents aside. Both are folded by Unicode rules (NFKC, case folding, marks stripped), so "ÉTÉ"
// and "ete" find "Café Été" and a full-width "ＡＢＣ" finds "abc".

#include <string>
#include <string_view>

namespace codeswap {

bool search_matches(std::string_view name, std::string_view search);

}  // namespace codeswap
