#include "ui/core/ui_gauge.h"

#include <algorithm>
#include <cmath>

#include "platform/assets/asset_store.h"
#include "platform/device/colour.h"
#include "platform/render/renderer.h"
#include "platform/scene/scene.h"

namespace ui {

namespace {

using namespace platform::colours;
}  // namespace

void ui_gauge::on_create() {
  ui_defaults::on_create();
  uiAniSpeed = 1;
  uiBackColor = 12632256;
  uiDrawBackColor = 1;
}

ui_gauge::Area ui_gauge::bar_area() const {
  const double w = width(), h = height();
  Area a{x, y, w, h};
  const platform::ImageAsset* back =
      uiBackSprite >= 0 ? scene().assets().image(uiBackSprite) : nullptr;
  if (!back || back->width <= 0 || back->height <= 0) return a;
  const platform::PixelBox& b = back->opaque_box;
  if (b.right < b.left || b.bottom < b.top) return a;  // nothing opaque: the whole box
  const double rx = uiSpriteScale == 0 ? w / back->width : uiSpriteScale;
  const double ry = uiSpriteScale == 0 ? h / back->height : uiSpriteScale;
  return Area{x + b.left * rx, y + b.top * ry, (b.right - b.left) * rx, (b.bottom - b.top) * ry};
}

void ui_gauge::take_new_value() {
  if (uiSetValue == -1) return;
  if (uiAniDraw == 1) {
    if (curValue == -1)
      curValue = uiSetValue;  // nothing shown yet: no run
    else
      curValueMove = uiSetValue - curValue;
  } else {
    curValue = uiSetValue;
    curValueMove = 0;
  }
  uiValue = uiSetValue;
  uiSetValue = -1;
}

void ui_gauge::run_shown_value() {
  if (curValueMove > 0) {
    curValue += std::min(curValueMove, uiAniSpeed);
    curValueMove = std::max(0.0, curValueMove - uiAniSpeed);
  } else if (curValueMove < 0) {
    curValue -= std::min(-curValueMove, uiAniSpeed);
    curValueMove = std::min(0.0, curValueMove + uiAniSpeed);
  }
}

void ui_gauge::on_draw() {
  ui_defaults::on_draw();
  if (uiZoomFactor == 0.1 || uiVisible == 0) return;
  platform::Renderer& r = scene().renderer();

  if (uiDrawSquare == 1) uiRadiusX = uiRadiusY = 0;
  const Area a = bar_area();

  if (uiDrawBackColor == 1)
    r.draw_roundrect_colour(a.x, a.y, a.x + a.w, a.y + a.h, uiRadiusX, uiRadiusY, uiBackColor,
                            uiBackColor, false);

  take_new_value();
  if (curValue == -1) curValue = uiValue;
  run_shown_value();

  const double bw = std::round(curValue / 100 * a.w);
  int colour = uiBarColor;
  bool bar_shown = true;
  if (curValue >= uiBarLevel) {
    colour = uiBarColor;
  } else if (curValue >= uiBarLevel2) {
    colour = uiBarColor2;
  } else {
    colour = uiBarColor3;
    if (uiBarFlash > 0 && curAniCounter % uiBarFlash == 1) bar_shown = false;
    ++curAniCounter;
  }

  if (uiBackSprite >= 0 && r.image_exists(uiBackSprite)) {
    if (uiSpriteScale == 0)
      r.draw_image_stretched(uiBackSprite, 0, x, y, width(), height(), kWhite, uiAlpha);
    else
      r.draw_image_stretched(uiBackSprite, 0, x, y, r.image_width(uiBackSprite) * uiSpriteScale,
                             r.image_height(uiBackSprite) * uiSpriteScale, kWhite, uiAlpha);
  }

  if (uiBarSprite >= 0 && r.image_exists(uiBarSprite)) {
    draw_bar_image(a, bw, colour, bar_shown);
  } else if (curValue > 0 && bar_shown) {
    r.draw_roundrect_colour(a.x, a.y, a.x + bw, a.y + a.h, uiRadiusX, uiRadiusY, colour, colour,
                            false);
  }

  if (uiDrawBackColor == 1)
    r.draw_roundrect_colour(a.x, a.y, a.x + a.w, a.y + a.h, uiRadiusX, uiRadiusY, uiBorderColor,
                            uiBorderColor, true);
}

void ui_gauge::draw_bar_image(const Area& a, double bw, int colour, bool bar_shown) {
  platform::Renderer& r = scene().renderer();
  const double cw = r.image_width(uiBarSprite), ch = r.image_height(uiBarSprite);
  const auto three_pieces = [&](double length, int tint, double alpha) {
    r.draw_image_stretched(uiBarSprite, 0, a.x, a.y, cw, a.h, tint, alpha);
    r.draw_image_stretched(uiBarSprite, 1, a.x + cw, a.y, length - 2 * cw, a.h, tint, alpha);
    r.draw_image_stretched(uiBarSprite, 2, a.x + length - cw, a.y, cw, a.h, tint, alpha);
  };

  // At the drawing opacity of the base pass, like the shapes: a dimmed gauge dims its bar too.
  const double opacity = r.alpha();
  three_pieces(a.w, kGrey, 0.5 * opacity);  // the empty track
  if (!bar_shown) return;
  if (bw > 2 * cw) {
    three_pieces(bw, colour, opacity);
    return;
  }
  // Too short for the middle piece: the two caps, each cut to half the length.
  const double tw = std::max(0.0, std::trunc(bw / 2));
  if (tw <= 0) return;
  const double yscale = a.h / ch;
  r.draw_image_part(uiBarSprite, 0, 0, 0, tw, ch, a.x, a.y, 1, yscale, colour, opacity);
  if (tw - 1 > 0)
    r.draw_image_part(uiBarSprite, 2, cw - tw, 0, tw - 1, ch, a.x + tw, a.y, 1, yscale, colour,
                      opacity);
}

}  // namespace ui
