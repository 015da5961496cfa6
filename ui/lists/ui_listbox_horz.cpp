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

// --- release and tap ---

void ui_listbox_horz::start_flick(double pointer) {
  scroll().start_flick(pointer, scene().micros(), 2);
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

void ui_listbox_horz::select_tapped() {
  const int cell = item_past(mouse_origx - x - drawy - uiLeftMargin);
  if (cell >= 0) itemindex = cell;
  itemindex = std::clamp(itemindex, 0, int(items.size()) - 1);
}

// --- step ---

void ui_listbox_horz::on_step() {
  take_requests();
  step_flick();
  step_scroll();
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

void ui_listbox_horz::on_draw() {
  if (!draw_begins()) return;
  platform::Renderer& r = scene().renderer();
  const double w = width(), h = height();
  if (!ensure_target(w + 2 * cell_width(), h) || !r.target_set(CurSurface)) return;

  // Only the window's part of the target reaches the screen; its frame is drawn below.
  paint_target_back(r.target_width(CurSurface), h);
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

  const RowRenderer* renderer = custom_renderer();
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
