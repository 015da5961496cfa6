#include "ui/lists/ui_checkgroup.h"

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

bool ui_checkgroup::row_checked(int row) const {
  if (uiMultiSelect == 0) return row == itemindex;
  return row >= 0 && row < static_cast<int>(itemschecked.size()) && itemschecked[row] != 0;
}

void ui_checkgroup::on_pointer_pressed() {
  if (!responsive()) return;
  ui_defaults::on_pointer_pressed();
  const int count = static_cast<int>(items.size());
  if (count == 0) {
    itemindex = -1;
  } else if (lineheight < 1) {
    // Rows squeezed to nothing: every press lands past the last one.
    itemindex = count - 1;
  } else {
    itemindex = static_cast<int>(quotient(scene().input().pointer_y - y, lineheight));
    itemindex = std::clamp(itemindex, 0, count - 1);
  }
  if (uiMultiSelect != 0 && itemindex >= 0) {
    if (static_cast<int>(itemschecked.size()) <= itemindex) itemschecked.resize(itemindex + 1, 0);
    itemschecked[itemindex] = itemschecked[itemindex] ? 0 : 1;
  }
  notify();
}

void ui_checkgroup::on_draw() {
  ui_defaults::on_draw();
  const double w = width(), h = height();
  const int count = static_cast<int>(items.size());
  lineheight = quotient(h, std::max(1, count));
  if (uiZoomFactor == 0.1 || uiVisible == 0) return;
  platform::Renderer& r = scene().renderer();
  r.set_font(uiFont);
  r.set_valign(platform::VAlign::top);

  if (!uiTextLabel.empty()) {
    const double th = r.text_height(uiTextLabel) + 5;
    r.draw_roundrect_colour(x, y - th, x + w, y, uiRadiusX, uiRadiusY, uiBorderBackColor,
                            uiBorderBackColor, false);
    r.set_halign(platform::HAlign::center);
    r.set_colour(uiBorderColor);
    r.draw_text_transformed(x + quotient(w, 2), y - th + 2, uiTextLabel, uiXscale, uiYscale, 0);
  }

  if (uiDrawBackColor != 0) {
    r.draw_roundrect_colour(x, y, x + w, y + h, uiRadiusX, uiRadiusY, uiBackColor, uiBackColor,
                            false);
    r.draw_roundrect_colour(x, y, x + w, y + h, uiRadiusX, uiRadiusY, uiBorderBackColor,
                            uiBorderBackColor, true);
  }

  const double anchor = uiAlign == 1   ? x + quotient(w - box_room, 2)
                        : uiAlign == 2 ? x + w - box_room
                                       : x + 5;
  const double box_h = r.image_height(image);
  r.set_halign(halign_of(uiAlign));
  for (int i = 0; i < count; ++i) {
    const double c = i * lineheight;
    const std::string text = fitted_caption(r, items[i], w - box_room, uiXscale, min_kept);
    r.set_colour(uiTextColor);
    r.draw_text_transformed(anchor, y + c + quotient(lineheight - r.text_height(text), 2), text,
                            uiXscale, uiYscale, 0);
    if (i < count - 1)
      r.draw_line_colour(x, y + c + lineheight, x + w, y + c + lineheight, 1, uiBorderBackColor,
                         uiBorderBackColor);
    r.draw_image(image, row_checked(i) ? box_checked : box_empty, x + w - box_room,
                 y + c + quotient(lineheight - box_h, 2));
  }
  r.set_halign(platform::HAlign::left);
}

}  // namespace ui
