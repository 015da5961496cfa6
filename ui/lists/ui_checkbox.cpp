#include "ui/lists/ui_checkbox.h"

#include <algorithm>
#include <cmath>

#include "platform/render/renderer.h"
#include "platform/scene/scene.h"
#include "ui/core/control_text.h"
#include "ui/core/text_fit.h"
#include "ui/lists/list_metrics.h"

namespace ui {

namespace {

using namespace list_metrics;

}  // namespace

void ui_checkbox::on_create() {
  ui_defaults::on_create();
  uiDrawBackColor = 0;
}

void ui_checkbox::on_pointer_pressed() {
  if (!responsive()) return;
  ui_defaults::on_pointer_pressed();
  checked = checked ? 0 : 1;
  // The check box always reports with user event 0, whatever uiEventNum holds.
  const int own_event = uiEventNum;
  uiEventNum = 0;
  notify(false);
  uiEventNum = own_event;
  play_click();
}

void ui_checkbox::on_draw() {
  ui_defaults::on_draw();
  if (uiZoomFactor == 0.1 || uiVisible == 0) return;
  platform::Renderer& r = scene().renderer();
  const double w = width(), h = height();

  if (uiDrawBackColor != 0)
    r.draw_roundrect_colour(x, y, x + w, y + h, uiRadiusX, uiRadiusY, uiBackColor, uiBackColor,
                            false);

  r.set_font(uiFont);
  const std::string text = fitted_caption(r, uiTextValue, w - box_room, uiXscale, min_kept);
  const double anchor = uiAlign == 1   ? x + quotient(w - box_room, 2)
                        : uiAlign == 2 ? x + w - box_room
                                       : x + 5;
  const double text_top = y + quotient(h - r.text_height(text) * uiYscale, 2);
  r.set_halign(halign_of(uiAlign));
  r.set_valign(platform::VAlign::top);
  r.set_colour(uiTextColor);
  r.draw_text_transformed(anchor + 5, text_top, text, uiXscale, uiYscale, 0);
  r.set_halign(platform::HAlign::left);

  const double box_top = y + quotient(h - r.image_height(image) * uiYscale, 2);
  r.draw_image(image, checked ? box_checked : box_empty, x + w - 30, box_top);
}

}  // namespace ui
