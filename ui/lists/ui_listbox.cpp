#include "ui/lists/ui_listbox.h"

#include <algorithm>
#include <cmath>

#include "platform/render/renderer.h"
#include "platform/scene/scene.h"
#include "ui/core/routine_table.h"
#include "ui/core/control_text.h"

namespace ui {

ui_listbox::ui_listbox() {
  items = {"Items Not Set"};
  uiDrawSquare = 0;
}

double ui_listbox::measure_line_height() {
  platform::Renderer& r = scene().renderer();
  const int font = r.font();
  r.set_font(uiFont);
  lineheight = r.text_height("XgpT") * uiYscale + 5;
  r.set_font(font);
  return lineheight;
}

void ui_listbox::on_user(int n, InstanceId other) {
  ui_listbox_ext::on_user(n, other);
  // The memo's rows are one line of the list's font high from now on.
  if (n == 1) measure_line_height();
}

void ui_listbox::on_tap() {
  // An empty list has no row to select, so it keeps -1 and reports nothing.
  if (items.empty()) return;
  const double th = lineheight > 0 ? lineheight : 1;
  // The header band takes the first row's place.
  int row = int(quotient(mouse_origy - y - drawy, th)) - (uiDrawHeader != 0 ? 1 : 0);
  itemindex = std::clamp(row, 0, int(items.size()) - 1);
  notify(false);
  if (platform::Instance* combo = scene().find(uiComboID))
    scene().user_event(combo, uiEventNum, id);
  play_click();
}

void ui_listbox::on_draw() {
  if (!rows_draw_begins()) return;
  platform::Renderer& r = scene().renderer();
  const double th = lineheight;
  const double w = width(), h = height();

  // At the limit the last row ends one row height above the bottom edge.
  const double rest = h - double(items.size()) * th;
  if (rest >= (uiDrawHeader != 0 ? th : 0)) {
    noscroll = 1;
    bottomline = rest;
  } else {
    noscroll = 0;
    bottomline = rest - (uiDrawHeader != 0 ? 2 * th : th);
  }

  if (uiDrawSquare != 0) uiRadiusX = uiRadiusY = 0;
  if (uiDrawBackColor != 0) {
    r.set_colour(uiBackColor);
    r.draw_roundrect(x, y, x + w, y + h, uiRadiusX, uiRadiusY, false);
    r.set_colour(uiBorderBackColor);
    r.draw_roundrect(x, y, x + w, y + h, uiRadiusX, uiRadiusY, true);
  }
  draw_rows(w, h);
  if (uiDrawHeader != 0) {
    // Drawn over the rows, so rows scrolled up slide under it.
    r.set_colour(uiBorderBackColor);
    r.draw_roundrect(x, y, x + w, y + th, uiRadiusX, uiRadiusY, false);
  }
  if (!uiTextLabel.empty()) {
    r.set_halign(platform::HAlign::center);
    r.set_colour(uiBorderColor);
    r.draw_text_transformed(x + quotient(w, 2), y + 2, uiTextLabel, uiXscale, uiYscale, 0);
  }
  draw_scroll_arrows(w, h);
}

void ui_listbox::draw_rows(double w, double h) {
  const double th = lineheight;
  const RowRenderer* renderer = custom_renderer();
  // A scrollable list draws no partial row at the bottom.
  const double last_top = noscroll == 1 ? h : h - th;
  double c = drawy + (uiDrawHeader != 0 ? th : 0);  // the current row's top, from y
  // A renderer may reach the list; should it shorten items, the rows left are not read.
  for (int i = 0; i < int(items.size()); ++i) {
    if (c >= 0) {
      if (renderer) {
        // Every row is lineheight high, whatever the renderer returns.
        RowDraw row;
        row.list = this;
        row.row = i;
        row.x = x;
        row.y = y + c;
        row.line_height = th;
        (*renderer)(row);
      } else {
        draw_builtin_row(i, x, y + c, w);
      }
    }
    c += th;
    if (c > last_top) break;
  }
}

}  // namespace ui
