// Lists: the extended list box with 10,000 text rows and with a row renderer, the plain list box
// with its header and as a rolling memo, a list and its disabled twin, an empty list, one that
// selects under the pointer, and the horizontal list.
#include <string>
#include <vector>

#include "gallery/exhibit.h"
#include "gallery/gallery_pages.h"
#include "gallery/routines.h"
#include "ui/lists/ui_listbox.h"
#include "ui/lists/ui_listbox_ext.h"
#include "ui/lists/ui_listbox_horz.h"

namespace gallery {
namespace {

std::vector<std::string> numbered(const std::string& word, int count) {
  std::vector<std::string> out;
  out.reserve(count);
  for (int i = 1; i <= count; ++i) out.push_back(word + " " + std::to_string(i));
  return out;
}

// Lists on black with white rows, as the app shows its own.
void dark(ui::ui_listbox_ext& l) {
  l.uiBackColor = kBlack;
  l.uiTextColor = kWhite;
  l.uiBorderBackColor = kLineColour;
  l.uiBorderColor = kWhite;
  l.uiScrollColor = kCaptionColour;  // the default dark grey arrows vanish on black
  l.uiDrawHeader = 0;
}

void extended_lists(platform::Scene& s) {
  const double y = 140, h = 360;
  auto* rows = exhibit<ui::ui_listbox_ext>(s, kLeft, y, kWidth, h, "listbox_ext.rows",
                                           "ui_listbox_ext · 10,000 rows");
  dark(*rows);
  rows->items = numbered("Row", 10000);
  rows->uiShowArrows = 1;

  auto* cards = exhibit<ui::ui_listbox_ext>(s, kRight, y, kWidth, h, "listbox_ext.cards",
                                            "ui_listbox_ext · row renderer");
  dark(*cards);
  cards->items = numbered("Card", 300);
  cards->uiCustomDrawScript = kCardRows;
}

void plain_lists(platform::Scene& s) {
  const double y = 560, h = 220;
  auto* fruit =
      exhibit<ui::ui_listbox>(s, kLeft, y, kWidth, h, "listbox.header", "ui_listbox · header");
  dark(*fruit);
  fruit->uiDrawHeader = 1;
  fruit->uiBorderBackColor = kFocusColour;
  fruit->uiTextLabel = "Fruit";
  fruit->items = {"Apple", "Banana", "Cherry", "Damson", "Elderberry",
                  "Fig",   "Grape",  "Kiwi",   "Lemon"};

  auto* memo = exhibit<ui::ui_listbox>(s, kRight, y, kWidth, h, "listbox.memo",
                                       "ui_listbox · memo, rolling");
  dark(*memo);
  memo->uiDrawLines = 0;
  memo->uiDrawHilite = 0;
  memo->uiCredits = 1;
  memo->uiMemo =
      "A memo is one text that the list wraps to its width, word by word. A hash mark ends a "
      "row early, like here:##and two leave an empty row between. With credits on, the text "
      "rolls upward by itself and starts again at the top, like the end of a film.";
}

// The same short list twice: as it is, and disabled.
void twins(platform::Scene& s) {
  const double y = 840, h = 90;
  const std::vector<std::string> items = {"Morning", "Afternoon", "Evening"};
  auto* on =
      exhibit<ui::ui_listbox>(s, kLeft, y, kWidth, h, "listbox.enabled", "ui_listbox · enabled");
  dark(*on);
  on->items = items;
  auto* off =
      exhibit<ui::ui_listbox>(s, kRight, y, kWidth, h, "listbox.disabled", "ui_listbox · disabled");
  dark(*off);
  off->items = items;
  off->uiEnabled = 0;
}

void empty_and_hover(platform::Scene& s) {
  const double y = 990, h = 60;
  auto* empty = exhibit<ui::ui_listbox_ext>(s, kLeft, y, kWidth, h, "listbox_ext.empty",
                                            "ui_listbox_ext · empty");
  dark(*empty);
  empty->items.clear();
  auto* hover = exhibit<ui::ui_listbox_ext>(s, kRight, y, kWidth, h, "listbox_ext.hover",
                                            "ui_listbox_ext · hover selects");
  dark(*hover);
  hover->items = numbered("Hover over row", 2);
  hover->uiHoverSelect = 1;
}

void horizontal_list(platform::Scene& s) {
  auto* strip = exhibit<ui::ui_listbox_horz>(s, kLeft, 1100, kScreenWidth - 2 * kMargin, 100,
                                             "listbox_horz", "ui_listbox_horz · cells that snap");
  strip->uiBackColor = kBlack;
  strip->uiTextColor = kWhite;
  strip->uiBorderBackColor = kLineColour;
  strip->uiScrollColor = kCaptionColour;
  strip->items = numbered("Cell", 40);
  strip->sprites.assign(strip->items.size(), 0);  // the toolkit's frames: one icon per cell
  strip->uiSpriteIndex = 3;
  strip->uiItemWidth = 120;
  strip->uiSnapLeft = 1;
}

}  // namespace

void lists_page(platform::Scene& s, gallery_desk&) {
  extended_lists(s);
  plain_lists(s);
  twins(s);
  empty_and_hover(s);
  horizontal_list(s);
}

}  // namespace gallery
