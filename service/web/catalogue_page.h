#pragma once
// GET / and /games: the catalogue as a page. Each game links to its page, each promotional
// entry to its URL. The search field filters as the player types (the script); without the
// script it submits ?q= and only the rows whose folded name holds the folded query are sent.

#include <string>
#include <string_view>
#include <vector>

#include "service/store/catalogue_entry.h"

namespace codeswap {

// The rows in catalogue order; `query` "" lists them all.
std::string catalogue_page(const std::vector<CatalogueEntry>& rows, std::string_view query);

}  // namespace codeswap
