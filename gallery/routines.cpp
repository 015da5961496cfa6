#include "gallery/routines.h"

#include "gallery/page_layout.h"
#include "platform/render/renderer.h"
#include "platform/scene/scene.h"
#include "ui/core/routine_table.h"
#include "ui/core/ui_defaults.h"

namespace gallery {
namespace {

// A row of the row-renderer list: a card with a title, and on every third row a second line,
// so the rows differ in height the way the app's do.
double card_row(const ui::RowDraw& row) {
  const bool tall = row.row % 3 == 0;
  const double h = tall ? 76 : 48;
  platform::Renderer& r = row.list->scene().renderer();
  const int face = row.selected ? kFocusColour : kPanelColour;
  r.draw_roundrect_colour(row.x + 6, row.y + 4, row.x + row.width - 6, row.y + h - 4, 10, 10, face,
                          face, false);
  r.set_font(kFontMedium);
  r.set_halign(platform::HAlign::left);
  r.set_valign(platform::VAlign::top);
  r.set_colour(kWhite);
  r.draw_text(row.x + 18, row.y + 10, row.item);
  if (tall) {
    r.set_font(kFontSmall);
    r.set_colour(kCaptionColour);
    r.draw_text(row.x + 18, row.y + 44, "every third row is taller");
  }
  return h;
}

}  // namespace

void register_routines() { ui::routines().row_renderers[kCardRows] = card_row; }

}  // namespace gallery
