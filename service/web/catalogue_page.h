#pragma once
// GET / and /games: the catalogue as a page. Each game links to its page, each promotional
// entry to its URL. The search field filters as the player types (the script); without the
// script it submits ?q= and only the rows whose folded name holds the folded query are sent.

#include <string>
#include <string_view>
#include <vector>

#include "service/store/catalogue_entry.h"

namespace codeswap {

// Each row of the list as the page shows it, with its name folded for a search: written once
// per catalogue version, so that a search only picks rows.
struct CatalogueRows {
  std::vector<std::string> html;
  std::vector<std::string> folded_names;
  bool empty_catalogue = true;
};
CatalogueRows catalogue_rows(const std::vector<CatalogueEntry>& rows);

// The rows in catalogue order; `query` "" lists them all.
std::string catalogue_page(const CatalogueRows& rows, std::string_view query);
std::string catalogue_page(const std::vector<CatalogueEntry>& rows, std::string_view query);

}  // namespace codeswap
