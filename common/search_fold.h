#pragma once
// The form both the app's and the service's searches compare names in: case and accents folded
// by Unicode rules, so "ete" finds "Été" and "STRASSE" finds "Straße".

#include <string>
#include <string_view>

namespace codeswap {

// NFKC with case folding and combining marks stripped. Text that is not valid UTF-8 folds to ""
// rather than failing: it can match nothing.
std::string search_fold(std::string_view utf8);

}  // namespace codeswap
