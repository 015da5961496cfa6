#include "app/start_splash.h"

#include <cmath>

#include "platform/assets/asset_store.h"
#include "platform/render/renderer.h"
#include "platform/scene/scene.h"

namespace codeswap {

void start_splash::on_draw() {
  platform::Scene& s = scene();
  platform::Renderer& r = s.renderer();
  const int logo = 2;
  const double t = static_cast<double>(s.frame_number()) / 20.0;
  const double pulse = 1 + 0.06 * std::sin(t * 2 * M_PI);
  const double w = r.image_width(logo) * pulse, h = r.image_height(logo) * (2 - pulse);
  r.draw_image_stretched(logo, 0, s.width() / 2.0 - w / 2, 420 - h / 2, w, h, 16777215, 1);
  r.set_font(6);
  r.set_halign(platform::HAlign::center);
  r.set_valign(platform::VAlign::middle);
  const double cx = s.width() / 2.0, cy = 760;
  for (int ring = 2; ring >= 1; --ring)
    for (int dx = -ring; dx <= ring; dx += ring)
      for (int dy = -ring; dy <= ring; dy += ring)
        if (dx || dy) r.draw_text_colour(cx + dx, cy + dy, "Loading...", 8421504, 8421504, 8421504, 8421504, 1);
  r.draw_text_colour(cx, cy, "Loading...", 16777215, 16777215, 16777215, 16777215, 1);
  r.set_halign(platform::HAlign::left);
  r.set_valign(platform::VAlign::top);
}

}  // namespace codeswap
