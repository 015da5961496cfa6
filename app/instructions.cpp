/*
 * Draws a fixed caption in white at the instance's position, choosing its font and colour first.
 */
#include "app/instructions.h"

#include "platform/assets/asset_store.h"
#include "platform/render/renderer.h"
#include "platform/scene/scene.h"

namespace codeswap {

void instructions::on_draw() {
  platform::Renderer& r = scene().renderer();
  r.set_font(scene().assets().font_number("font_ui_narrow"));
  r.set_colour(16777215);
  r.draw_text(x, y, "Your Email:");
}

}  // namespace codeswap
