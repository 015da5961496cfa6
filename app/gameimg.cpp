/*
 * Draws the open game's picture 350 high across the whole width through a shader. The pointer
 * position is taken once at creation, while time grows with each GUI draw.
 */
#include "app/gameimg.h"

#include "app/app.h"
#include "platform/assets/asset_store.h"
#include "platform/render/renderer.h"
#include "platform/scene/scene.h"

namespace codeswap {

void gameimg::on_create() {
  mouse_x = scene().input().pointer_x;
  mouse_y = scene().input().pointer_y;
}

void gameimg::on_draw() {
  const AppState& s = app().state;
  platform::Renderer& r = scene().renderer();
  // Nothing fills the games' own header images yet; the shared default stands in.
  int picture = s.giveaway >= 0 && s.giveaway < static_cast<int>(s.image.size()) ? s.image[s.giveaway] : -1;
  // A giveaway outside the list gives -1 and ends here too.
  if (!r.image_exists(picture)) picture = scene().assets().image_number("sp_gameimg");
  const double w = scene().width();
  // The uniforms belong to the effect being set, so it comes first; the reset keeps later drawing
  // out of it.
  r.effect_set(scene().assets().effect_number("shd_scanlines"));
  r.effect_uniform("time", {static_cast<float>(time)});
  r.effect_uniform("mouse_pos", {static_cast<float>(mouse_x), static_cast<float>(mouse_y)});
  r.effect_uniform("resolution", {static_cast<float>(w), 350.f});
  r.draw_image_stretched(picture, 0, x, y, w, 350, 16777215, r.alpha());
  r.effect_reset();
}

}  // namespace codeswap
