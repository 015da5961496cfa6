#pragma once
// GET / and /games: the catalogue as a page. Each game links to its page, each promotional
// entry to its URL. Every row is sent; with ?q= the rows whose folded name does not hold the
// folded query are hidden, so the script can search the whole catalogue from there as the
// player types, and a page without the script shows what the service found.

#include <string>
#include <string_view>
#include <vector>

#include "service/store/catalogue_entry.h"
#include "service/web/page_frame.h"

namespace codeswap {

// The rows in catalogue order; `query` "" shows them all.
std::string catalogue_page(const std::vector<CatalogueEntry>& rows, std::string_view query,
                           const PageMeta& meta);

// "13 games", or "2 of 13 games" when a search hides some.
std::string shown_count_text(std::size_t shown, std::size_t total);

}  // namespace codeswap
