/*
 * Animates and draws the toast instances, and offers two functions that create one or destroy them
 * all through the app's scene. Both need the app to be set.
 */
#include "app/clipboard.h"

#include "app/app.h"
#include "platform/assets/asset_store.h"
#include "platform/render/renderer.h"
#include "platform/scene/scene.h"

namespace codeswap {

void clipboard::on_create() { image = scene().assets().image_number("sp_clipboard"); }

// Opacity climbs from 0.5 to 1 in about 100 steps and falls to 0 in about 200, so a toast lives
// some 300 steps and rises about 600 units.
void clipboard::on_step() {
  y -= 2;
  if (!fading_out) {
    toast_alpha = std::min(1.0, toast_alpha + 0.005);
    if (toast_alpha >= 1) fading_out = true;
  } else {
    toast_alpha -= 0.005;
    if (toast_alpha <= 0) scene().destroy(this);
  }
}

void clipboard::on_draw_gui() {
  platform::Renderer& r = scene().renderer();
  r.draw_image_ext(image, 0, x, y, 1, 1, 0, 16777215, toast_alpha);
  r.set_font(scene().assets().font_number("font_ui_narrow"));
  r.set_halign(platform::HAlign::center);
  const int grey = 8421504, white = 16777215;
  r.draw_text_colour(x, y - 10, textclipboard, grey, grey, white, white, toast_alpha);
  // Alignment is renderer state that outlives this call, so it goes back to left for whatever
  // draws next.
  r.set_halign(platform::HAlign::left);
}

clipboard* show_toast(const std::string& text, double y) {
  platform::Scene& s = *app().services.scene;
  clipboard* t = s.create<clipboard>(s.width() / 2.0, y);
  t->textclipboard = text;
  return t;
}

void end_toasts() {
  platform::Scene& s = *app().services.scene;
  for (clipboard* t : s.all<clipboard>()) s.destroy(t);
}

}  // namespace codeswap
