#pragma once
// GET /games/IDD: one game's codes as a page, in the order an unregistered player's
// ListFriendCodes gets them (or most copied first), each selectable, with its age, a copy
// button (shown by the script where the Clipboard API is there) and a button to report it as
// not working. Codes that several networks reported go to the end, marked.

#include <cstdint>
#include <string>
#include <vector>

#include "service/store/catalogue_entry.h"
#include "service/store/code_store.h"
#include "service/web/page_frame.h"

namespace codeswap {

// Networks whose reports mark a code as not working.
inline constexpr std::int64_t kReportsThatMark = 3;
// Codes shown before "Show all": a long list stays quick to load and to scroll.
inline constexpr std::size_t kFirstCodesShown = 50;

enum class CodeOrder { Newest, MostCopied };

struct GameView {
  CodeOrder order = CodeOrder::Newest;
  bool all = false;  // every listed code, not only the first ones
  std::int64_t now = 0;
};

std::string game_page(const CatalogueEntry& game, const std::vector<CodeStore::ListedCode>& codes,
                      const CodeStore::GameFacts& facts, const GameView& view,
                      const PageMeta& meta);

// The page for an address that names no listed game, or no page at all.
enum class MissingPage { Game, Page };
std::string missing_page(MissingPage what, const PageMeta& meta);

// Where a game's page is, with the order and length asked for.
std::string game_path(std::int64_t id, CodeOrder order = CodeOrder::Newest, bool all = false);

}  // namespace codeswap
