#pragma once
// The app's row renderers, which the lists call by number (their uiCustomDrawScript):
// 0 listbox_drawline (catalogue), 1 listbox_yourgames, 2 listbox_addcode (codes), 6 my_keys
// (code log). Each draws one row and returns its height; 0 hides the row.

#include "ui/core/routine_table.h"

namespace codeswap {

double listbox_drawline(const ui::RowDraw& row);
double listbox_yourgames(const ui::RowDraw& row);
double listbox_addcode(const ui::RowDraw& row);
double my_keys(const ui::RowDraw& row);

// The catalogue's one row when the search matches no game.
inline constexpr const char* no_game_matches_text = "NO GAME MATCHES YOUR SEARCH";
// The codes list's one row when its codes could not be fetched; a tap on it asks again.
inline constexpr const char* codes_unfetched_text = "THE CODES DID NOT COME! TAP HERE TO ASK AGAIN";

// Puts the renderers in the toolkit's table under their numbers.
void register_row_renderers();

// The catalogue row that row `index` of a list stands for: the index itself on the all-games
// screen; on the your-games screen the row whose id is the item (the placeholder row counts as
// its own index); -1 when the catalogue has no such game.
int catalogue_row_for(const std::vector<std::string>& items, int index, bool your_games);

}  // namespace codeswap
