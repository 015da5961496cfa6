#include "gallery/curve_plot.h"

#include "gallery/page_layout.h"
#include "platform/render/renderer.h"
#include "platform/scene/scene.h"
#include "ui/core/easing.h"

namespace gallery {
namespace {

// Elastic and back curves overshoot: the guides leave room above and below.
constexpr double kRoom = 0.3;
constexpr int kPause = 20;  // frames the dot rests at the end before it starts again

}  // namespace

void curve_plot::on_create() {
  ui_defaults::on_create();
  canfocus = 0;
  uiBackColor = kPanelColour;
  uiBorderBackColor = kLineColour;
}

double curve_plot::value_y(double v) const {
  const double h = height();
  return y + h - (v + kRoom) / (1 + 2 * kRoom) * h;
}

void curve_plot::on_draw() {
  ui_defaults::on_draw();
  if (uiZoomFactor == 0.1 || uiVisible == 0) return;
  platform::Renderer& r = scene().renderer();
  const double w = width(), h = height();
  r.draw_roundrect_colour(x, y, x + w, y + h, 8, 8, uiBackColor, uiBackColor, false);
  r.draw_line_colour(x + 4, value_y(0), x + w - 4, value_y(0), 1, uiBorderBackColor,
                     uiBorderBackColor);
  r.draw_line_colour(x + 4, value_y(1), x + w - 4, value_y(1), 1, uiBorderBackColor,
                     uiBorderBackColor);

  const double left = x + 6, span = w - 12;
  double px = left, py = value_y(ui::ease(curve, 0, 0, 1, duration));
  for (int t = 1; t <= duration; ++t) {
    const double nx = left + span * t / duration, ny = value_y(ui::ease(curve, t, 0, 1, duration));
    r.draw_line_colour(px, py, nx, ny, 2, colour, colour);
    px = nx, py = ny;
  }
  const long long t = std::min<long long>(scene().frame_number() % (duration + kPause), duration);
  const double v = ui::ease(curve, static_cast<double>(t), 0, 1, duration);
  r.draw_circle_colour(left + span * t / duration, value_y(v), 5, kWhite, kWhite, false);
}

}  // namespace gallery
