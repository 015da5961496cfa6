#include "ui/lists/ui_listbox_ext.h"

#include <algorithm>
#include <cmath>

#include "platform/render/renderer.h"
#include "platform/scene/scene.h"
#include "platform/time/clock.h"
#include "ui/core/control_text.h"
#include "ui/core/routine_table.h"
#include "ui/core/text_fit.h"
#include "ui/lists/list_metrics.h"
#include "ui/lists/list_scroll.h"

namespace ui {

namespace {

using namespace list_metrics;

}  // namespace

ListScroll ui_listbox_ext::scroll() {
  return ListScroll({drawy, bottomline, noscroll, mouse_move, tappable, mouse_origy, mouse_pressedy,
                     mouse_time, flicked, rubberbanding, bandstep},
                    height(), [this] { end_press_without_tap(); });
}

// --- pointer ---

void ui_listbox_ext::hover_select() {
  if (uiHoverSelect == 0 || !responsive()) return;
  const platform::InputState& in = scene().input();
  if (in.pointer_held || !pointer_over()) return;
  if (items.empty()) {
    itemindex = -1;
    return;
  }
  itemindex = std::clamp(item_past(in.pointer_y - y - drawy), 0, int(items.size()) - 1);
}

// --- release and tap ---

void ui_listbox_ext::start_flick(double pointer) { scroll().start_flick(pointer, scene().micros(), 3); }

void ui_listbox_ext::select_tapped() {
  const int row = item_past(mouse_origy - y - drawy);
  if (row >= 0) itemindex = row;
  itemindex = std::clamp(itemindex, 0, int(items.size()) - 1);
}

// --- step ---

void ui_listbox_ext::on_step() {
  hover_select();
  take_requests();
  if (flicked != 0) {
    if (rubberbanding == 0) {
      drawy += 0.1 * flicked;
      flicked *= 0.9;
    } else {
      flicked = 0;
    }
    if (std::abs(flicked) <= 5) flicked = 0;
  }
  step_scroll();
}

// --- drawing ---

bool ui_listbox_ext::rows_draw_begins() {
  const bool shown = draw_begins();
  lineheight = scene().renderer().text_height("XgpT") * uiYscale + 5;
  return shown;
}

void ui_listbox_ext::on_draw() {
  if (!rows_draw_begins()) return;
  platform::Renderer& r = scene().renderer();
  const double th = lineheight;
  const double w = width(), h = height();
  if (!ensure_target(w, h + 2 * maxLineHeight) || !r.target_set(CurSurface)) return;

  // Only a band of the target reaches the screen; the visible frame is drawn below.
  paint_target_back(w, r.target_height(CurSurface));
  const double content = draw_rows(w, h);
  noscroll = content < h ? 1 : 0;
  bottomline = h - content;
  r.set_texture_filter(true);
  r.target_reset();
  r.draw_target_part(CurSurface, 0, maxLineHeight, w, h, x, y, 1);

  if (uiDrawHeader != 0) {
    r.set_colour(uiBorderBackColor);
    r.draw_rectangle(x, y - th, x + w, y, false);
  }
  if (uiDrawBackColor != 0) {
    r.set_colour(uiBorderBackColor);
    r.draw_roundrect(x, y, x + w, y + h, uiRadiusX, uiRadiusY, true);
  }
  if (!uiTextLabel.empty()) {
    r.set_halign(platform::HAlign::center);
    r.set_colour(uiBorderColor);
    r.draw_text_transformed(x + quotient(w, 2), y - th + 2, uiTextLabel, uiXscale, uiYscale, 0);
  }
  draw_scroll_arrows(w, h);
}

double ui_listbox_ext::draw_rows(double w, double h) {
  platform::Renderer& r = scene().renderer();
  const double th = lineheight;
  const double top = -drawy;  // the list coordinate at the window's top edge
  const double bottom = top + h + 1;
  const double target_top = top - maxLineHeight;      // the list coordinate of the target's line 0
  double c = 0;                                       // the current row's top, list coordinates
  double pos = std::max(maxLineHeight + drawy, 0.0);  // the current row's top on the target

  const RowRenderer* renderer = custom_renderer();
  const auto row_height = [&](int i, double row_y) {
    RowDraw row;
    row.list = this;
    row.row = i;
    row.x = 0;
    row.y = row_y;
    row.line_height = th;
    row.width = w - 2;
    row.item = items[i];
    row.selected = i == itemindex ? 1 : 0;
    return std::max((*renderer)(row), 0.0);
  };

  const double opacity = r.alpha();
  const int count = int(items.size());
  itemspos.assign(count, 0);
  if (renderer) check_measured_rows(uiCustomDrawScript, w);
  if (renderer && int(measured_.size()) != count) measured_.resize(count);
  const auto remember = [&](int i, double height) {
    MeasuredRow& kept = measured_[i];
    if (kept.item != items[i]) kept.item = items[i];
    kept.selected = i == itemindex ? 1 : 0;
    kept.height = height;
  };
  // A renderer may reach the list; should it shorten items, the rows left are not read.
  for (int i = 0; i < count && i < int(items.size()); ++i) {
    if (c < target_top) {
      // Above the target: only its height matters. It is measured by drawing it invisibly,
      // once, and again only when what it was measured for changed.
      if (renderer) {
        const MeasuredRow& kept = measured_[i];
        if (kept.height < 0 || kept.selected != (i == itemindex ? 1 : 0) || kept.item != items[i]) {
          r.set_alpha(0);
          const double height = row_height(i, 0);
          r.set_alpha(opacity);
          if (i < int(items.size())) remember(i, height);
          c += height;
        } else {
          c += kept.height;
        }
      } else {
        c += th;
      }
      pos = c - target_top;
    } else if (c <= bottom) {
      const double rh = renderer ? row_height(i, pos) : (draw_builtin_row(i, 0, pos, w), th);
      if (renderer && i < int(items.size())) remember(i, rh);
      c += rh;
      pos += rh;
    } else {
      // Below the window: not measured, counted one default row high.
      c += th;
    }
    itemspos[i] = c;
  }
  return c;
}

void ui_listbox_ext::check_measured_rows(int renderer_number, double width) {
  std::uint64_t key = 0;
  const auto& keys = routines().row_height_keys;
  if (const auto it = keys.find(renderer_number); it != keys.end() && it->second)
    key = it->second(*this);
  if (renderer_number != measured_renderer_ || width != measured_width_ ||
      lineheight != measured_line_height_ || key != measured_key_) {
    measured_.clear();
    measured_renderer_ = renderer_number;
    measured_width_ = width;
    measured_line_height_ = lineheight;
    measured_key_ = key;
  }
}

void ui_listbox_ext::draw_builtin_row(int i, double left, double pos, double w) {
  platform::Renderer& r = scene().renderer();
  const double th = lineheight;
  const std::string text = fitted_caption(r, items[i], w, uiXscale, 1);
  const double tx = left + (uiAlign == 1 ? quotient(w, 2) : uiAlign == 2 ? w - 5 : 5);
  const bool selected = i == itemindex;
  if (selected && uiDrawHilite == 1) {
    r.draw_rectangle_colour(left, pos, left + w - 1, pos + th, uiHiliteBackColor,
                            uiHiliteBackColor2, uiHiliteBackColor, uiHiliteBackColor2, false);
    r.set_colour(uiHiliteColor);
  } else {
    r.set_colour(uiTextColor);
  }
  r.draw_text_transformed(tx, pos + 2, text, uiXscale, uiYscale, 0);
  if (uiShowArrows != 0) r.draw_image(icons, row_arrow, left + w - 40, pos);
  if (!selected && uiDrawLines != 0)
    r.draw_line_colour(left, pos + th, left + w, pos + th, 1, uiBorderBackColor, uiBorderBackColor);
}

void ui_listbox_ext::draw_scroll_arrows(double w, double h) {
  if (noscroll != 0 || uiScrollArrows != 1) return;
  curArrowPulse += curArrowSpeed;
  if (curArrowPulse > 1 || curArrowPulse < 0.3) curArrowSpeed = -curArrowSpeed;
  platform::Renderer& r = scene().renderer();
  const double alpha = std::clamp(curArrowPulse, 0.0, 1.0);
  if (drawy < 0)
    r.draw_image_ext(icons, arrow_up, x + w - 40, y + 2, 1, 1, 0, uiScrollColor, alpha);
  if (drawy > bottomline)
    r.draw_image_ext(icons, arrow_down, x + w - 40, y + h - 30, 1, 1, 0, uiScrollColor, alpha);
}

}  // namespace ui
