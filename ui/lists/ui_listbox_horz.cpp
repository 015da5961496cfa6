#include "ui/lists/ui_listbox_horz.h"

#include <algorithm>
#include <cmath>

#include "platform/assets/asset_store.h"
#include "platform/render/renderer.h"
#include "platform/scene/scene.h"
#include "platform/time/clock.h"
#include "ui/core/control_text.h"
#include "ui/core/routine_table.h"
#include "ui/core/text_fit.h"
#include "ui/lists/list_metrics.h"
#include "ui/lists/memo_wrap.h"

namespace ui {

namespace {

using namespace list_metrics;

constexpr int cell_arrow = 3;
constexpr double default_cell_width = 100;
// Float noise a flick picks up on its way; anything larger moved the content meanwhile.
constexpr double flick_drift = 1e-6;

}  // namespace

void ui_listbox_horz::on_create() {
  ui_defaults::on_create();
  uiAlign = 1;
  uiAlignV = 2;
}

double ui_listbox_horz::cell_width() const {
  return uiItemWidth > 0 ? uiItemWidth : default_cell_width;
}

int ui_listbox_horz::item_image(int i) const {
  if (i < 0 || i >= int(sprites.size())) return -1;
  return scene().renderer().image_exists(sprites[i]) ? sprites[i] : -1;
}

ListScroll ui_listbox_horz::scroll() {
  return ListScroll({drawy, bottomline, noscroll, mouse_move, tappable, mouse_origx, mouse_pressedx,
                     mouse_time, flicked, rubberbanding, bandstep},
                    width(), [this] { end_press_without_tap(); });
}

bool ui_listbox_horz::pointer_over() const {
  const platform::InputState& in = scene().input();
  return box().contains(in.pointer_x, in.pointer_y);
}

// --- pointer ---

void ui_listbox_horz::on_pointer_pressed() {
  if (!responsive()) return;
  ui_defaults::on_pointer_pressed();
  if (mouse_move == 1) return;
  scroll().press(scene().input().pointer_x, scene().micros());
}

void ui_listbox_horz::on_pointer_held() {
  if (responsive()) scroll().hold(scene().input().pointer_x);
}

void ui_listbox_horz::on_pointer_released() {
  if (responsive()) scene().user_event(this, 0, id);
}

void ui_listbox_horz::on_pointer_leave() {
  if (responsive() && mouse_move == 1) end_press_without_tap();
}

void ui_listbox_horz::end_press_without_tap() {
  tappable = 0;
  scene().user_event(this, 0, id);
}

void ui_listbox_horz::on_wheel_down() {
  if (noscroll == 0 && pointer_over()) scroll().wheel(true);
}

void ui_listbox_horz::on_wheel_up() {
  if (noscroll == 0 && pointer_over()) scroll().wheel(false);
}

int ui_listbox_horz::cell_after(double p) const {
  double left = 0;
  for (size_t i = 0; i < itemspos.size(); ++i) {
    const double right = itemspos[i];
    // A cell of width 0 is hidden and never selected.
    if (right > left && right > p) return int(i);
    left = right;
  }
  return -1;
}

// --- release, tap and notification ---

void ui_listbox_horz::on_user(int n, InstanceId other) {
  if (n == 0)
    release_handling();
  else if (n == 1)
    memo_wrap();
  else
    ui_defaults::on_user(n, other);
}

void ui_listbox_horz::release_handling() {
  const double px = scene().input().pointer_x;
  mouse_move = 0;
  rubberbanding = 0;
  const double moved = std::abs(px - mouse_origx);
  // Only a press that began on the strip and ends by a release over it may be a tap: not one
  // that slid off the strip or passed the overscroll limit, nor a release after a press
  // elsewhere.
  const bool tap = tappable == 1;
  tappable = 0;
  if (moved < tap_distance) {
    // An empty list has no cell to select, so it keeps -1 and reports nothing.
    if (!tap || items.empty()) return;
    select_tapped_cell();
    countdown[notify_countdown] = std::max(uiDelayEvent, 1);
    if (platform::Instance* combo = scene().find(uiComboID))
      scene().user_event(combo, uiEventNum, id);
    play_click();
    return;
  }
  if (noscroll == 1) return;
  scroll().start_flick(px, scene().micros(), 2);
  flick_goal = drawy + flicked;
  if (uiSnapLeft != 0) snap_flick();
}

// Aims the flick (or, after a slow drag, a standing start) at the nearest cell boundary.
void ui_listbox_horz::snap_flick() {
  const double cw = cell_width();
  const double target = drawy + flicked;
  double snap = quotient(target, cw) * cw;
  if (std::abs(std::fmod(target, cw)) > quotient(cw, 2)) snap -= cw;
  flicked = snap - drawy;
  flick_goal = snap;
}

void ui_listbox_horz::select_tapped_cell() {
  const int cell = cell_after(mouse_origx - x - drawy - uiLeftMargin);
  if (cell >= 0) itemindex = cell;
  itemindex = std::clamp(itemindex, 0, int(items.size()) - 1);
}

void ui_listbox_horz::on_countdown(int n) {
  if (n == notify_countdown)
    notify(false);
  else
    ui_defaults::on_countdown(n);
}

void ui_listbox_horz::memo_wrap() {
  // A memo set together with a size is wrapped to that size: the step comes before the draw
  // pass that would apply it.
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

void ui_listbox_horz::on_step() {
  if (!uiMemo.empty()) scene().user_event(this, 1, id);
  if (uiMoveToTop != 0) {
    drawy = 0;
    uiMoveToTop = 0;
  }
  step_flick();
  ListScroll s = scroll();
  if (mouse_move == 0 && uiCredits != 0 && s.roll_credits()) return;
  s.elastic_return();
  s.limit_overscroll();
}

void ui_listbox_horz::step_flick() {
  if (flicked == 0) return;
  if (rubberbanding != 0) {
    flicked = 0;
    return;
  }
  // Re-aimed whenever something else moved the content, so the flick goes on from there.
  if (std::abs(drawy + flicked - flick_goal) > flick_drift) flick_goal = drawy + flicked;
  drawy += 0.15 * flicked;
  flicked *= 0.85;
  if (std::abs(flicked) <= 2) {
    // The remainder lands it on its goal exactly, not a rounding error beside a cell boundary.
    drawy = flick_goal;
    flicked = 0;
  }
}

// --- drawing ---

bool ui_listbox_horz::ensure_target(double w, double h) {
  platform::Renderer& r = scene().renderer();
  if (CurSurface >= 0 && r.target_exists(CurSurface)) return true;
  const auto power_of_two = [](double v) {
    int p = 1;
    while (p < std::ceil(v)) p *= 2;
    return p;
  };
  CurSurface = r.target_create(power_of_two(w + 2 * cell_width()), power_of_two(h));
  return CurSurface >= 0;
}

void ui_listbox_horz::free_target() {
  if (CurSurface >= 0 && scene().renderer().target_exists(CurSurface))
    scene().renderer().target_free(CurSurface);
  CurSurface = -1;
}

void ui_listbox_horz::on_screen_end() { free_target(); }

void ui_listbox_horz::on_destroy() {
  free_target();
  ui_defaults::on_destroy();
}

void ui_listbox_horz::on_draw() {
  ui_defaults::on_draw();
  platform::Renderer& r = scene().renderer();
  r.set_font(uiFont);
  r.set_halign(halign_of(uiAlign));
  r.set_valign(platform::VAlign::top);
  if (uiZoomFactor == 0.1 || uiVisible == 0) return;
  const double w = width(), h = height();
  if (!ensure_target(w, h) || !r.target_set(CurSurface)) return;

  r.clear(0, 0);
  r.set_texture_filter(false);
  if (uiDrawSquare != 0) uiRadiusX = uiRadiusY = 0;
  if (uiDrawBackColor != 0) {
    // Only the window's part of the target reaches the screen; its frame is drawn below.
    const double target_w = r.target_width(CurSurface);
    r.set_colour(uiBackColor);
    r.draw_roundrect(0, 0, target_w, h, uiRadiusX, uiRadiusY, false);
    r.set_colour(uiBorderBackColor);
    r.draw_roundrect(0, 0, target_w, h, uiRadiusX, uiRadiusY, true);
  }
  const double content = draw_cells(w, h);
  noscroll = content < w ? 1 : 0;
  bottomline = uiLeftMargin == 0 ? w - content : w - content - cell_width();
  r.set_texture_filter(true);
  r.target_reset();
  r.draw_target_part(CurSurface, cell_width(), 0, w, h, x, y, 1);

  if (uiDrawBackColor != 0) {
    r.set_colour(uiBorderBackColor);
    r.draw_roundrect(x, y, x + w, y + h, uiRadiusX, uiRadiusY, true);
  }
  if (!uiTextLabel.empty()) {
    r.set_halign(platform::HAlign::center);
    r.set_colour(uiBorderColor);
    r.draw_text_transformed(x + quotient(w, 2), y - r.text_height("Xypg") + 2, uiTextLabel,
                            uiXscale, uiYscale, 0);
  }
  draw_scroll_arrows(w, h);
}

double ui_listbox_horz::draw_cells(double w, double h) {
  platform::Renderer& r = scene().renderer();
  const double cw = cell_width();
  const double left = -(drawy + uiLeftMargin);  // the list coordinate at the window's left edge
  const double right = left + w + 1;
  const double target_left = left - cw;  // the list coordinate of the target's column 0
  double c = 0;                          // the current cell's left edge, list coordinates
  double pos = std::max(cw + drawy + uiLeftMargin, 0.0);  // the current cell's left on the target

  const RowRenderer* renderer = nullptr;
  if (uiCustomDrawScript != -1) {
    auto& table = routines().row_renderers;
    auto it = table.find(uiCustomDrawScript);
    // A number that names no renderer falls back to the built-in cells.
    if (it != table.end() && it->second) renderer = &it->second;
  }
  const auto cell_width_of = [&](int i, double cell_x) {
    RowDraw cell;
    cell.list = this;
    cell.row = i;
    cell.x = cell_x;
    cell.y = 0;
    cell.line_height = h;
    cell.width = cw;
    cell.item = items[i];
    cell.selected = i == itemindex ? 1 : 0;
    cell.image = item_image(i);
    return std::max((*renderer)(cell), 0.0);
  };
  const auto auto_select = [&](int i) {
    if (uiAutoSelect != 0 && c > left && itemindex == -1) itemindex = i;
  };

  if (uiAutoSelect != 0) itemindex = -1;
  const double opacity = r.alpha();
  const int count = int(items.size());
  itemspos.assign(count, 0);
  // A renderer may reach the list; should it shorten items, the cells left are not read.
  for (int i = 0; i < count && i < int(items.size()); ++i) {
    if (renderer) {
      auto_select(i);
      if (c < target_left) {
        // Left of the target: only its width matters, so it is drawn invisibly.
        r.set_alpha(0);
        c += cell_width_of(i, 0);
        r.set_alpha(opacity);
        pos = c - target_left;
      } else if (c <= right) {
        const double cell = cell_width_of(i, pos);
        c += cell;
        pos += cell;
      } else {
        // Right of the window: not measured, counted one default cell wide.
        c += cw;
      }
    } else if (c < target_left) {
      c += cw;
      pos = c - target_left;
    } else if (c <= right) {
      auto_select(i);
      draw_builtin_cell(i, pos, h);
      c += cw;
      pos += cw;
    } else {
      c += cw;
    }
    itemspos[i] = c;
  }
  return c;
}

void ui_listbox_horz::draw_builtin_cell(int i, double pos, double h) {
  platform::Renderer& r = scene().renderer();
  const double cw = cell_width();
  const std::string text = fitted_caption(r, items[i], cw, uiXscale, 1);
  const bool selected = i == itemindex;
  if (selected && uiDrawHilite == 1) {
    r.draw_rectangle_colour(pos, 0, pos + cw, h - 1, uiHiliteBackColor, uiHiliteBackColor2,
                            uiHiliteBackColor, uiHiliteBackColor2, false);
    r.set_colour(uiHiliteColor);
  } else {
    r.set_colour(uiTextColor);
  }

  const int img = item_image(i);
  if (img >= 0) {
    const platform::ImageAsset* a = scene().assets().image(img);
    const double iw = a->width, ih = a->height;
    double xs = uiSpriteScale, ys = uiSpriteScale, ix = 0, iy = 0;
    if (uiSpriteScale == 0) {
      uiSpriteAlign = uiSpriteAlignV = 0;
      xs = iw > 0 ? cw / iw : 0;
      ys = ih > 0 ? h / ih : 0;
      // The origin sits where it falls on the stretched image, so the image covers the cell.
      ix = a->origin_x * xs;
      iy = a->origin_y * ys;
    } else {
      ix = uiSpriteAlign == 0 ? 5 : uiSpriteAlign == 1 ? quotient(cw - iw * xs, 2) : cw - iw * xs;
      iy = uiSpriteAlignV == 0 ? 5 : uiSpriteAlignV == 1 ? quotient(h - ih * ys, 2) : h - ih * ys;
    }
    r.draw_image_ext(img, uiSpriteIndex, pos + ix, iy, xs, ys, 0, uiImageBlend, uiAlpha);
  }

  const double tx = uiAlign == 1 ? quotient(cw, 2) : uiAlign == 2 ? cw - 5 : 5;
  const double ty = uiAlignV == 0 ? 5 : uiAlignV == 1 ? quotient(h, 2) : h - r.text_height("Xypg");
  r.draw_text_transformed(pos + 2 + tx, ty, text, uiXscale, uiYscale, 0);
  if (!selected && uiDrawLines != 0)
    r.draw_line_colour(pos + cw, 0, pos + cw, h, 1, uiBorderBackColor, uiBorderBackColor);
}

void ui_listbox_horz::draw_scroll_arrows(double w, double h) {
  if (noscroll != 0 || uiScrollArrows != 1 || uiEnabled == 0) return;
  curArrowPulse += curArrowSpeed;
  if (curArrowPulse > 1 || curArrowPulse < 0.3) curArrowSpeed = -curArrowSpeed;
  platform::Renderer& r = scene().renderer();
  const double alpha = std::clamp(curArrowPulse, 0.0, 1.0);
  if (drawy < 0)
    r.draw_image_ext(icons, cell_arrow, x + 30, y + h - 20, 1, 1, 180, uiScrollColor, alpha);
  if (drawy > bottomline)
    r.draw_image_ext(icons, cell_arrow, x + w - 30, y + h - 52, 1, 1, 0, uiScrollColor, alpha);
}

}  // namespace ui
