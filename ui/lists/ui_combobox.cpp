#include "ui/lists/ui_combobox.h"

#include <algorithm>
#include <cmath>

#include "platform/assets/asset_store.h"
#include "platform/device/colour.h"
#include "platform/render/renderer.h"
#include "platform/scene/scene.h"
#include "ui/core/control_text.h"
#include "ui/core/text_fit.h"
#include "ui/lists/list_metrics.h"
#include "ui/lists/ui_listbox.h"

namespace ui {

namespace {

using namespace list_metrics;

constexpr double arrow_room = 34;            // the arrow's part of the box, at its right end
constexpr int black = 0, white = 16777215;

// The arrow's art is white: tinted dark on a light box and left white on a dark one.
int arrow_tint(int box_colour) {
  const platform::Rgb c = platform::split_colour(box_colour);
  const double lightness = 0.299 * c.red + 0.587 * c.green + 0.114 * c.blue;
  return lightness > 127.5 ? black : white;
}

}  // namespace

ui_combobox::ui_combobox() { inForm = 1; }

// --- opening, choosing, closing ---

void ui_combobox::on_pointer_pressed() {
  if (!responsive()) return;
  ui_defaults::on_pointer_pressed();
  if (lookupid != noone && scene().exists(lookupid)) {
    // A second press closes it on the next frame.
    countdown[close_countdown] = 1;
    return;
  }
  open();
}

void ui_combobox::open() {
  platform::Renderer& r = scene().renderer();
  const int font = r.font();
  r.set_font(uiFont);
  lineheight = r.text_height("XgpT") * uiYscale + 5;
  r.set_font(font);
  const double w = width();
  const double rows_height = double(items.size()) * lineheight;
  place_dropdown(rows_height);
  block_under();

  ui_listbox* list = scene().create<ui_listbox>(cx1, cy1, -10000);
  if (!list) return;
  lookupid = list->id;
  list->uiDrawHeader = 0;
  list->uiDrawSquare = 1;
  list->uiBackColor = uiBackColor;
  list->uiDrawBackColor = uiDrawBackColor;
  list->uiTextColor = uiTextColor;
  list->uiHiliteColor = uiHiliteColor;
  list->uiAlign = uiAlign;
  list->uiFont = uiFont;
  list->noscroll = 1;
  // Cut to the screen, it scrolls and shows its arrows.
  list->uiScrollArrows = cy2 - cy1 < rows_height ? 1 : 0;
  list->items = items;
  // Its rows as high as the box counted them.
  list->uiXscale = uiXscale;
  list->uiYscale = uiYscale;
  // As wide as the box and its rows high, whatever the list's image measures.
  list->uiSetWidth = w;
  list->uiSetHeight = cy2 - cy1;
  list->apply_requested_size();
  list->uiComboID = id;
  list->uiAlpha = 0;
  list->uiFadeIn = 1;

  for (ui_defaults* c : scene().all<ui_defaults>()) c->inForm = 1;
}

void ui_combobox::place_dropdown(double rows_height) {
  const double h = height(), screen_h = scene().height();
  const double below = y + h + 1, above = y - 2;  // its top below the box, its bottom above
  const double room_below = screen_h - below, room_above = above;
  if (uiDrawArrowUp == 0 && rows_height > room_below &&
      (rows_height <= room_above || room_above > room_below))
    uiDrawArrowUp = 1;
  const double room = std::max(0.0, uiDrawArrowUp == 1 ? room_above : room_below);
  // Whole rows only, and at least one.
  double shown = rows_height;
  if (shown > room) shown = std::max(1.0, std::floor(room / lineheight)) * lineheight;
  cx1 = x + 10;
  cx2 = cx1 + width();
  if (uiDrawArrowUp == 1) {
    cy2 = above;
    cy1 = cy2 - shown;
  } else {
    cy1 = below;
    cy2 = cy1 + shown;
  }
}

void ui_combobox::block_under() {
  const platform::Box area{cx1, cy1, cx2, cy2};
  for (ui_defaults* c : scene().all<ui_defaults>())
    if (c->id != lookupid && c->image >= 0 && c->box().overlaps(area)) blocked_under.block(*c);
}

void ui_combobox::on_step() {
  if (lookupid != noone && !scene().exists(lookupid)) close();
}

void ui_combobox::on_user(int n, InstanceId other) {
  if (n == 0)
    choose(other);
  else
    ui_defaults::on_user(n, other);
}

void ui_combobox::choose(InstanceId other) {
  // The drop-down, or an extended list box that names this box in its uiComboID.
  const ui_listbox_ext* list = scene().find_as<ui_listbox>(other);
  if (!list) list = scene().find_as<ui_listbox_ext>(other);
  if (!list) return;
  const int index = list->itemindex;
  if (index < 0 || index >= int(list->items.size())) return;
  uiTextValue = list->items[index];
  itemindex = index;
  modified = 1;
  notify(false);
  // The drop-down stays in view for a fifth of a second, so the choice is seen.
  countdown[close_countdown] = std::max(1, scene().frame_rate() / 5);
  play_click();
}

void ui_combobox::on_countdown(int n) {
  if (n == close_countdown)
    close();
  else
    ui_defaults::on_countdown(n);
}

void ui_combobox::close() {
  if (lookupid == noone) return;
  // Only what this drop-down blocked: another one open over the same controls keeps them.
  blocked_under.release(scene());
  scene().destroy(lookupid);
  lookupid = noone;
}

void ui_combobox::on_destroy() {
  // The controls under an open drop-down would otherwise stay deaf to the pointer.
  close();
  ui_defaults::on_destroy();
}

// --- drawing ---

void ui_combobox::on_draw() {
  ui_defaults::on_draw();
  if (uiRefresh != 0) {
    uiRefresh = 0;
    if (uiFocusID != lookupid && uiFocusID != id) countdown[close_countdown] = 1;
  }
  if (uiZoomFactor == 0.1 || uiVisible == 0) return;
  platform::Renderer& r = scene().renderer();
  const double w = width(), h = height();

  r.set_colour(uiBackColor);
  r.draw_roundrect(x, y, x + w, y + h, uiRadiusX, uiRadiusY, false);

  r.set_font(uiFont);
  r.set_halign(uiAlign == 1   ? platform::HAlign::center
               : uiAlign == 2 ? platform::HAlign::right
                              : platform::HAlign::left);
  r.set_valign(platform::VAlign::top);
  // Cut to fit left of the arrow, keeping at least three characters.
  const double tw = w - arrow_room;
  const std::string text = fitted_caption(r, uiTextValue, tw, uiXscale, 3);
  const double tx = uiAlign == 1 ? x + quotient(tw, 2) : uiAlign == 2 ? x + tw - 5 : x + 5;
  const double ty = y + quotient(h - r.text_height(text) * uiYscale, 2);
  r.set_colour(uiTextColor);
  r.draw_text_transformed(tx, ty, text, uiXscale, uiYscale, 0);

  const platform::ImageAsset* art = scene().assets().image(image);
  const double art_h = art ? art->height : 0;
  r.draw_image_ext(image, uiDrawArrowUp == 1 ? arrow_up : arrow_down, x + w - arrow_room,
                   y + (h - art_h) / 2 + 1, 1, 1, 0, arrow_tint(uiBackColor), r.alpha());
}

}  // namespace ui
