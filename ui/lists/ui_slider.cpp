#include "ui/lists/ui_slider.h"

#include <algorithm>
#include <cmath>
#include <sstream>

#include "platform/render/renderer.h"
#include "platform/scene/scene.h"
#include "ui/core/control_text.h"

namespace ui {

namespace {

std::string value_text(double v) {
  if (v == std::trunc(v)) return std::to_string(static_cast<long long>(v));
  std::ostringstream out;
  out << v;
  return out.str();
}

}  // namespace

void ui_slider::on_create() {
  ui_defaults::on_create();
  uiBackColor = 8388608;
  uiBorderColor = 8388608;
  uiHiliteColor = 16777215;
  uiSelectSize = own_radius = quotient(height(), 2);
  select_ypos = quotient(height(), 2);
}

void ui_slider::apply_requested_size() {
  ui_defaults::apply_requested_size();
  // Half the height of the base image would stay the radius of a slider sized otherwise.
  if (uiSelectSize == own_radius) uiSelectSize = own_radius = quotient(height(), 2);
}

void ui_slider::on_pointer_pressed() {
  if (!responsive() || mouse_move != 0) return;
  // Only a press on the knob grabs it; the slider takes no focus.
  if (std::fabs(scene().input().pointer_x - select_xpos) < uiSelectSize) mouse_move = 1;
}

void ui_slider::on_pointer_held() {
  if (mouse_move != 0) drag_update();
}

void ui_slider::on_pointer_released() {
  drag_update();
  mouse_move = 0;
}

void ui_slider::on_user(int n, InstanceId other) {
  if (n == 0) {
    drag_update();
    return;
  }
  ui_defaults::on_user(n, other);
}

void ui_slider::drag_update() {
  if (!responsive() || mouse_move == 0) return;
  if (uiValue != last_per) {
    last_per = uiValue;
    play_click();
  }
  const double px = scene().input().pointer_x;
  if (px - x <= 0) return;
  const double travel = width() - 2 * uiSelectSize;
  // A knob with no room to travel stays at the start.
  const double f = travel > 0 ? (px - (x + uiSelectSize)) / travel : 0;
  uiValue = std::clamp((uiMax - uiMin) * f + uiMin, std::min(uiMin, uiMax), std::max(uiMin, uiMax));
  notify(false);
}

void ui_slider::on_draw() {
  ui_defaults::on_draw();
  if (uiZoomFactor == 0.1 || uiVisible == 0) return;
  platform::Renderer& r = scene().renderer();
  const double w = width(), h = height();

  const double m = quotient(h - uiLineWidth, 2);
  const double top = y + m, bottom = y + m + uiLineWidth, right = x + w - 2;
  if (uiDrawBackColor != 0) {
    if (uiBackColor2 == 0) uiBackColor2 = uiBackColor;
    r.draw_rectangle_colour(x, top, right, bottom, uiBackColor, uiBackColor, uiBackColor2,
                            uiBackColor2, uiDrawOutline != 0);
  }
  if (uiBorderColor != 0) {
    r.set_colour(uiBorderColor);
    r.draw_rectangle(x, top, right, bottom, true);
  }

  if (uiInterval != 0 && std::fmod(uiValue, uiInterval) != 0)
    uiValue = quotient(uiValue, uiInterval) * uiInterval;

  const double p = uiMax == uiMin ? 0 : (uiValue - uiMin) / (uiMax - uiMin);
  select_xpos = x + uiSelectSize + std::round((w - 2 * uiSelectSize) * p);
  select_ypos = y + quotient(h, 2);

  if (uiSlideSprite < 0) {
    r.draw_circle_colour(select_xpos, select_ypos, uiSelectSize, uiHiliteColor, uiHiliteColor2,
                         false);
    if (uiBorderColor != 0) {
      r.set_colour(uiBorderColor);
      r.draw_circle(select_xpos, select_ypos, uiSelectSize, true);
    }
  } else {
    r.draw_image(uiSlideSprite, 0, select_xpos, select_ypos);
  }

  if (auto* label = scene().find_as<ui_defaults>(uiUpdateLabel))
    label->uiTextValue = value_text(uiValue);
}

}  // namespace ui
