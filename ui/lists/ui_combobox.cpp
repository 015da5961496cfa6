#include "ui/lists/ui_combobox.h"

#include <algorithm>
#include <cmath>

#include "platform/assets/asset_store.h"
#include "platform/render/renderer.h"
#include "platform/scene/scene.h"
#include "ui/core/control_text.h"
#include "ui/core/text_fit.h"
#include "ui/lists/ui_listbox.h"

namespace ui {

namespace {

constexpr int arrow_down = 4, arrow_up = 5;  // frames of the box's image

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
  const double w = width(), h = height();
  const double rows_height = double(items.size()) * lineheight;

  cx1 = x + 10;
  cy1 = y + h + 1;
  cx2 = cx1 + w;
  cy2 = cy1 + rows_height;
  if (cy2 > scene().height() || uiDrawArrowUp == 1) {
    cy1 = y - rows_height - 2;  // ends 2 pixels above the box
    cy2 = cy1 + rows_height;
    uiDrawArrowUp = 1;
  }
  set_mouse_handle_under(0);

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
  list->uiScrollArrows = 0;
  list->items = items;
  // As wide as the box and exactly its rows high, whatever the list's image measures.
  list->uiSetWidth = w;
  list->uiSetHeight = rows_height;
  list->apply_requested_size();
  list->uiComboID = id;
  list->uiAlpha = 0;
  list->uiFadeIn = 1;

  for (ui_defaults* c : scene().all<ui_defaults>()) c->inForm = 1;
}

void ui_combobox::set_mouse_handle_under(int handle) {
  const platform::Box area{cx1, cy1, cx2, cy2};
  for (ui_defaults* c : scene().all<ui_defaults>())
    if (c->id != lookupid && c->image >= 0 && c->box().overlaps(area)) c->uiMouseHandle = handle;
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
  set_mouse_handle_under(1);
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
  // Cut to fit, keeping at least three characters.
  const std::string text = fitted_caption(r, uiTextValue, w, uiXscale, 3);
  const double tx = uiAlign == 1 ? x + quotient(w, 2) : uiAlign == 2 ? x + w - 5 : x + 5;
  const double ty = y + quotient(h - r.text_height(text) * uiYscale, 2);
  r.set_colour(uiTextColor);
  r.draw_text_transformed(tx, ty, text, uiXscale, uiYscale, 0);

  const platform::ImageAsset* art = scene().assets().image(image);
  const double art_h = art ? art->height : 0;
  r.draw_image(image, uiDrawArrowUp == 1 ? arrow_up : arrow_down, x + w - 34,
               y + (h - art_h) / 2 + 1);
}

}  // namespace ui
