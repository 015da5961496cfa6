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
#include "ui/lists/memo_wrap.h"

namespace ui {

namespace {

using namespace list_metrics;

}  // namespace

ListScroll ui_listbox_ext::scroll() {
  return ListScroll({drawy, bottomline, noscroll, mouse_move, tappable, mouse_origy, mouse_pressedy,
                     mouse_time, flicked, rubberbanding, bandstep},
                    height(), [this] { end_press_without_tap(); });
}

bool ui_listbox_ext::pointer_over() const {
  const platform::InputState& in = scene().input();
  return box().contains(in.pointer_x, in.pointer_y);
}

// --- pointer ---

void ui_listbox_ext::on_pointer_pressed() {
  if (!responsive()) return;
  ui_defaults::on_pointer_pressed();
  if (mouse_move == 1) return;
  scroll().press(scene().input().pointer_y, scene().micros());
}

void ui_listbox_ext::on_pointer_held() {
  if (responsive()) scroll().hold(scene().input().pointer_y);
}

void ui_listbox_ext::on_pointer_released() {
  if (responsive()) scene().user_event(this, 0, id);
}

void ui_listbox_ext::on_pointer_leave() {
  if (responsive() && mouse_move == 1) end_press_without_tap();
}

void ui_listbox_ext::end_press_without_tap() {
  tappable = 0;
  scene().user_event(this, 0, id);
}

void ui_listbox_ext::on_wheel_down() {
  if (noscroll == 0 && pointer_over()) scroll().wheel(true);
}

void ui_listbox_ext::on_wheel_up() {
  if (noscroll == 0 && pointer_over()) scroll().wheel(false);
}

void ui_listbox_ext::hover_select() {
  if (uiHoverSelect == 0 || !responsive()) return;
  const platform::InputState& in = scene().input();
  if (in.pointer_held || !pointer_over()) return;
  if (items.empty()) {
    itemindex = -1;
    return;
  }
  itemindex = std::clamp(row_below(in.pointer_y - y - drawy), 0, int(items.size()) - 1);
}

int ui_listbox_ext::row_below(double p) const {
  double top = 0;
  for (size_t i = 0; i < itemspos.size(); ++i) {
    const double bottom = itemspos[i];
    // A row of height 0 is hidden and never selected.
    if (bottom > top && bottom > p) return int(i);
    top = bottom;
  }
  return -1;
}

// --- release, tap and notification ---

void ui_listbox_ext::on_user(int n, InstanceId other) {
  if (n == 0)
    release_handling();
  else if (n == 1)
    memo_wrap();
  else
    ui_defaults::on_user(n, other);
}

void ui_listbox_ext::release_handling() {
  const double py = scene().input().pointer_y;
  mouse_move = 0;
  rubberbanding = 0;
  const double moved = std::abs(py - mouse_origy);
  // Only a press that began on the list and ends by a release over it may be a tap: not one
  // that slid off the list or passed the overscroll limit, nor a release after a press
  // elsewhere.
  const bool tap = tappable == 1;
  tappable = 0;
  if (moved < tap_distance) {
    if (tap) on_tap();
    return;
  }
  if (noscroll == 0) scroll().start_flick(py, scene().micros(), 3);
}

void ui_listbox_ext::on_tap() {
  // An empty list has no row to select, so it keeps -1 and reports nothing.
  if (items.empty()) return;
  select_tapped_row();
  countdown[notify_countdown] = std::max(uiDelayEvent, 1);
  if (platform::Instance* combo = scene().find(uiComboID))
    scene().user_event(combo, uiEventNum, id);
  play_click();
}

void ui_listbox_ext::select_tapped_row() {
  const int row = row_below(mouse_origy - y - drawy);
  if (row >= 0) itemindex = row;
  itemindex = std::clamp(itemindex, 0, int(items.size()) - 1);
}

void ui_listbox_ext::on_countdown(int n) {
  if (n == notify_countdown)
    notify(false);
  else
    ui_defaults::on_countdown(n);
}

void ui_listbox_ext::memo_wrap() {
  // A memo set together with a size is wrapped to that size, not to the unsized box: the step
  // comes before the draw pass that would apply it.
  apply_requested_size();
  const std::string text = uiMemo;
  uiMemo.clear();
  drawy = 0;
  platform::Renderer& r = scene().renderer();
  const int font = r.font();
  r.set_font(uiFont);
  items = ui::memo_wrap(text, width() - 3, [&r](std::string_view s) { return r.text_width(s); });
  r.set_font(font);
}

// --- step ---

void ui_listbox_ext::on_step() {
  hover_select();
  if (!uiMemo.empty()) scene().user_event(this, 1, id);
  if (uiMoveToTop != 0) {
    drawy = 0;
    uiMoveToTop = 0;
  }
  if (flicked != 0) {
    if (rubberbanding == 0) {
      drawy += 0.1 * flicked;
      flicked *= 0.9;
    } else {
      flicked = 0;
    }
    if (std::abs(flicked) <= 5) flicked = 0;
  }
  ListScroll s = scroll();
  if (mouse_move == 0 && uiCredits != 0 && s.roll_credits()) return;
  s.elastic_return();
  s.limit_overscroll();
}

// --- drawing ---

bool ui_listbox_ext::ensure_target(double w, double h) {
  platform::Renderer& r = scene().renderer();
  if (CurSurface >= 0 && r.target_exists(CurSurface)) return true;
  const auto power_of_two = [](double v) {
    int p = 1;
    while (p < std::ceil(v)) p *= 2;
    return p;
  };
  CurSurface = r.target_create(power_of_two(w), power_of_two(h + 2 * maxLineHeight));
  return CurSurface >= 0;
}

void ui_listbox_ext::free_target() {
  if (CurSurface >= 0 && scene().renderer().target_exists(CurSurface))
    scene().renderer().target_free(CurSurface);
  CurSurface = -1;
}

void ui_listbox_ext::on_screen_end() { free_target(); }

void ui_listbox_ext::on_destroy() {
  free_target();
  ui_defaults::on_destroy();
}

void ui_listbox_ext::on_draw() {
  ui_defaults::on_draw();
  platform::Renderer& r = scene().renderer();
  r.set_font(uiFont);
  r.set_halign(halign_of(uiAlign));
  r.set_valign(platform::VAlign::top);
  lineheight = r.text_height("XgpT") * uiYscale + 5;
  const double th = lineheight;
  if (uiZoomFactor == 0.1 || uiVisible == 0) return;
  const double w = width(), h = height();
  if (!ensure_target(w, h) || !r.target_set(CurSurface)) return;

  r.clear(0, 0);
  r.set_texture_filter(false);
  if (uiDrawSquare != 0) uiRadiusX = uiRadiusY = 0;
  if (uiDrawBackColor != 0) {
    // Only a band of the target reaches the screen; the visible frame is drawn below.
    const double target_h = r.target_height(CurSurface);
    r.set_colour(uiBackColor);
    r.draw_roundrect(0, 0, w, target_h, uiRadiusX, uiRadiusY, false);
    r.set_colour(uiBorderBackColor);
    r.draw_roundrect(0, 0, w, target_h, uiRadiusX, uiRadiusY, true);
  }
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

  const RowRenderer* renderer = nullptr;
  if (uiCustomDrawScript != -1) {
    auto& table = routines().row_renderers;
    auto it = table.find(uiCustomDrawScript);
    // A number that names no renderer falls back to the built-in rows.
    if (it != table.end() && it->second) renderer = &it->second;
  }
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
