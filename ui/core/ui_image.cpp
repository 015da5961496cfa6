/*
 * Clears the pressed look and copies in uiSprite before each base draw, so the button code paints
 * a plain picture.
 */
#include "ui/core/ui_image.h"

namespace ui {

void ui_image::on_create() {
  ui_button_ani::on_create();
  uiSprite = uiButtonSprite;
  uiSpriteScale = 0;
  uiDrawBackColor = 0;
  uiHoverMode = 0;
}

void ui_image::on_draw() {
  drawpress = 0;
  uiButtonSprite = uiSprite;
  ui_button_ani::on_draw();
}

}  // namespace ui
