#pragma once
// The form both the app's and the service's searches compare names in: case and accents folded
// by Unicode rules, so "ete" finds "Été" and "STRASSE" finds "Straße", while "カ" and "ガ"
// stay apart.

#include <string>
#include <string_view>

namespace codeswap {

// NFKC with case folding and the accents of Latin, Greek, Cyrillic and the like stripped; other
// marks (the kana voiced marks, Indic vowel signs) are kept. Text that is not valid UTF-8 folds
// to "" rather than failing: it can match nothing.
std::string search_fold(std::string_view utf8);

// What a typed query is looked up as: folded, without the spaces of any kind around it.
std::string search_query_key(std::string_view query);

}  // namespace codeswap
