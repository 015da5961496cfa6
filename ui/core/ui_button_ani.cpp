#include "ui/core/ui_button_ani.h"

#include <cmath>

#include "platform/assets/asset_store.h"
#include "platform/device/colour.h"
#include "platform/render/renderer.h"
#include "platform/scene/scene.h"
#include "ui/core/control_text.h"

namespace ui {

namespace {

using namespace platform::colours;

// Zoom cut down (never rounded up) to two decimals; the small allowance keeps values such as
// 0.29, whose binary form lies just below, from losing a hundredth.
double cut_to_hundredths(double z) { return std::floor(z * 100 + 1e-9) / 100; }

}  // namespace

void ui_button_ani::on_create() {
  PushButtonBase::on_create();
  uiCanHover = 1;
}

std::vector<PushButtonBase*> ui_button_ani::group_candidates() {
  std::vector<PushButtonBase*> out;
  for (ui_button_ani* b : scene().all<ui_button_ani>()) out.push_back(b);
  return out;
}

platform::Box ui_button_ani::box() const {
  platform::Box b = ui_defaults::box();
  // The same offsets by which the draw pass centres the zoomed face.
  const double dx = quotient(width() - uiOrigWidth, 2);
  const double dy = quotient(height() - uiOrigHeight, 2);
  return platform::Box{b.left - dx, b.top - dy, b.right - dx, b.bottom - dy};
}

void ui_button_ani::on_draw() {
  ui_defaults::on_draw();
  if (uiZoomFactor == 0.1 || uiVisible == 0) return;
  platform::Renderer& r = scene().renderer();

  // Only the image fades with the effect; everything else keeps the base pass's opacity.
  double image_alpha = uiAlpha - uiAniFading;
  int tint = uiImageBlend;
  double z = uiZoomFactor + uiAniPulse;
  double zx = 1, zy = 1, rotation = 0;
  double px = x, py = y;

  const bool down = is_down();
  const double bx = down ? 3 : 0, by = bx;
  int sprite = uiButtonSprite, sprite_frame = uiSpriteIndex;
  if (!down) {
    if (isHovering != 1) tint = kWhite;
  } else {
    tint = uiBackColor;
    if (uiButtonSpriteDown >= 0) {
      sprite = uiButtonSpriteDown;
      sprite_frame = uiSpriteIndexDown;
    }
  }

  // The zoomed box stays centred on the unzoomed one.
  if (z != 1) {
    z = cut_to_hundredths(z);
    zx = z;
    zy = uiPulseJello ? 2 - z : z;
    scale_x = uiOrigXscale * zx;
    scale_y = uiOrigYscale * zy;
    px = x - quotient(zx * uiOrigWidth - uiOrigWidth, 2);
    py = y - quotient(zy * uiOrigHeight - uiOrigHeight, 2);
  } else {
    scale_x = uiOrigXscale;
    scale_y = uiOrigYscale;
  }
  const double w = width(), h = height();

  const double fw = w * uiBackScale, fh = h * uiBackScale;
  if (uiDrawBackColor == 1) {
    px += (w - fw) / 2;
    py += (h - fh) / 2;
  }

  if (uiDrawBackColor == 1 && uiButtonState == 0 && uiDrawOutline == 0)
    r.draw_roundrect_colour(px + 3, py + 3, px + fw + 3, py + fh + 3, uiRadiusX, uiRadiusY,
                            uiShadowColor, uiShadowColor, false);
  if (uiDrawBackColor == 1) {
    if (uiBackColor2 == 0) uiBackColor2 = uiBackColor;
    const int centre = down ? uiDownColor : uiBackColor, edge = down ? uiDownColor : uiBackColor2;
    r.draw_roundrect_colour(px + bx, py + by, px + fw + bx, py + fh + by, uiRadiusX, uiRadiusY,
                            centre, edge, uiDrawOutline == 1);
  }
  draw_flash(px + bx, py + by, px + fw + bx, py + fh + by);

  const platform::ImageAsset* art = sprite >= 0 ? scene().assets().image(sprite) : nullptr;
  if (art && art->width > 0 && art->height > 0) {
    double sx = uiSpriteScale, sy = uiSpriteScale;
    if (uiSpriteScale == 0) uiSpriteAlign = uiSpriteAlignV = 0;
    double ix = uiSpriteAlign == 0   ? px
                : uiSpriteAlign == 2 ? px + w - art->width * uiSpriteScale
                                     : px + quotient(w - art->width * uiSpriteScale, 2);
    double iy = uiSpriteAlignV == 0   ? py
                : uiSpriteAlignV == 2 ? py + h - art->height * uiSpriteScale
                                      : py + quotient(h - art->height * uiSpriteScale, 2);
    if (uiSpriteScale == 0) {
      // Stretched over the box exactly, whatever the image's origin.
      sx = w / art->width;
      sy = h / art->height;
      ix = px + art->origin_x * sx;
      iy = py + art->origin_y * sy;
    }
    rotation = uiSpriteAngle + uiAniWobble;
    if (uiEnabled == 0 || uiMouseHandle == 0) image_alpha = r.alpha();
    r.draw_image_ext(sprite, sprite_frame, ix + bx, iy + by, sx, sy, rotation, tint, image_alpha);
  }

  r.set_font(uiFont);
  const std::string caption = uiTextTrim == 1 ? fitted_caption(w) : uiTextValue;
  double hx = uiAlign == 0 ? px + 5 : uiAlign == 2 ? px + fw - 5 : px + quotient(fw, 2);
  double vy = uiAlignV == 0 ? py + 5 : uiAlignV == 2 ? py + fh - 5 : py + quotient(fh, 2);
  if (uiTextFixedX != -1) hx = x + bx + uiTextFixedX;
  if (uiTextFixedY != -1) vy = y + by + uiTextFixedY;

  r.set_halign(halign_of(uiAlign));
  r.set_valign(valign_of(uiAlignV));
  r.set_colour(uiTextColor);
  if (!caption.empty()) {
    if (uiTextFixed == 0)
      r.draw_text_transformed(hx + bx, vy + by, caption, uiXscale * zx, uiYscale * zy, rotation);
    else
      r.draw_text(hx + bx, vy + by, caption);
  }

  if (uiTouchKey == 1 && down) {
    const double cx1 = x - 5, cy1 = y - 70, cx2 = cx1 + w + 10, cy2 = cy1 + 70;
    r.draw_roundrect_colour(cx1, cy1, cx2, cy2, uiRadiusX, uiRadiusY, uiShadowColor, uiShadowColor,
                            false);
    r.draw_roundrect_colour(cx1, cy1, cx2, cy2, uiRadiusX, uiRadiusY, uiDownColor, uiDownColor,
                            uiDrawOutline == 1);
    if (!caption.empty()) {
      r.set_colour(uiTextColor);
      r.draw_text_transformed(x - 5 + quotient(w + 10, 2), y - 70 + 35, caption, 1.5, 1.5, 0);
    }
  }
  r.set_halign(platform::HAlign::left);
  r.set_valign(platform::VAlign::top);
}

}  // namespace ui
