#pragma once
// GET /games/IDD: one game's codes as a page, in the order an unregistered player's
// ListFriendCodes gets them, each selectable and with a copy button (shown by the script where
// the Clipboard API is there).

#include <string>
#include <vector>

#include "service/store/catalogue_entry.h"
#include "service/store/code_store.h"

namespace codeswap {

std::string game_page(const CatalogueEntry& game, const std::vector<CodeStore::ListedCode>& codes);

// The page for an id that names no listed game.
std::string missing_game_page();

}  // namespace codeswap
