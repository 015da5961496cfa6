#include "ui/text/ui_bubble.h"

#include "ui/core/routine_table.h"

#include <algorithm>
#include <cmath>

#include "platform/assets/asset_store.h"
#include "platform/render/renderer.h"
#include "platform/scene/scene.h"
#include "ui/text/ui_label.h"

namespace ui {

namespace {

// Characters, not bytes: the close delay should not grow for accented letters.
int characters(const std::string& text) {
  int n = 0;
  for (unsigned char c : text)
    if ((c & 0xC0) != 0x80) ++n;
  return n;
}

}  // namespace

void ui_bubble::on_create() {
  ui_defaults::on_create();
  uiBackColor2 = 0;
  uiTextColor = 0;
  uiAlign = 1;
  canfocus = 0;
  uiBubbleWidth = width();
  ui_label* l = scene().create<ui_label>(x, y, depth - 1);
  if (l) {
    l->uiVisible = 0;
    label = l->id;
  }
}

void ui_bubble::on_step() {
  if (!uiTextValue.empty()) show();
  if (uiVisible == 0 && closing) scene().destroy(this);
}

void ui_bubble::on_user(int n, InstanceId other) {
  switch (n) {
    case 0:
      show();
      break;
    case 1:
      close();
      break;
    case 2:
      compute_text_area();
      break;
    default:
      ui_defaults::on_user(n, other);
  }
}

void ui_bubble::on_countdown(int n) {
  if (n == 0) {
    close();
    return;
  }
  ui_defaults::on_countdown(n);
}

void ui_bubble::on_pointer_released() {
  if (uiKillPress == 1) close();
}

void ui_bubble::on_destroy() {
  ui_defaults::on_destroy();
  if (label != noone) scene().destroy(label);
  label = noone;
}

void ui_bubble::on_screen_end() {
  if (label != noone) scene().destroy(label);
  label = noone;
}

void ui_bubble::set_box_width(double w) {
  const platform::ImageAsset* a = scene().assets().image(image);
  if (!a || a->width <= 0) return;
  // The zoom factor scales from the original scale, so that moves with the box too.
  scale_x = uiOrigXscale = w / a->width;
  uiOrigWidth = uiCurWidth = w;
}

void ui_bubble::set_box_height(double h) {
  const platform::ImageAsset* a = scene().assets().image(image);
  if (!a || a->height <= 0) return;
  scale_y = uiOrigYscale = h / a->height;
  uiOrigHeight = uiCurHeight = h;
}

void ui_bubble::compute_text_area() {
  const double w = width(), h = height();
  const platform::ImageAsset* sprite =
      uiBubbleSprite >= 0 ? scene().assets().image(uiBubbleSprite) : nullptr;
  if (sprite && sprite->width > 0 && sprite->height > 0) {
    const double xr = w / sprite->width, yr = h / sprite->height;
    const platform::PixelBox& b = sprite->opaque_box;
    uiTextPosX = b.left * xr + start_x;
    uiTextPosY = b.top * yr + start_y;
    uiTextWidth = b.right * xr - b.left * xr;
    uiTextHeight = b.bottom * yr - b.top * yr;
  } else {
    uiTextPosX = start_x + 10;
    uiTextPosY = start_y + 10;
    uiTextWidth = w - 20;
    uiTextHeight = h - 20;
  }
}

void ui_bubble::show() {
  if (uiAutoSize == 1 && width() != uiBubbleWidth) set_box_width(uiBubbleWidth);
  apply_requested_size();
  compute_text_area();

  const std::string text = uiTextValue;
  double th = 0;
  ui_label* l = scene().find_as<ui_label>(label);
  if (l) {
    l->uiAlign = uiAlign;
    l->uiFont = uiFont;
    l->uiTextColor = uiTextColor;
    l->uiBackColor = uiBackColor;
    l->uiTextValue = text;
    l->uiDrawBackColor = 0;
    l->depth = depth - 1;
    l->uiCenterWrap = 0;
    l->uiAnchor = id;
    l->uiAnchorPos = 0;  // the bubble places its label itself
    l->x = uiTextPosX;
    l->y = uiTextPosY;
    l->uiSetWidth = std::max(1.0, uiTextWidth);
    l->apply_requested_size();
    l->layout();
    th = l->uiCurHeight;
    // The label's box is its text block, so a single line is not centred in a taller box.
    l->uiSetHeight = std::max(1.0, th);
    l->apply_requested_size();
  }

  double ym;
  if (th <= uiTextHeight) {
    ym = std::trunc((uiTextHeight - th) / 2);
  } else {
    const double h = height();
    const double r = uiTextHeight > 0 ? h / uiTextHeight : 1;
    double g = th - uiTextHeight;
    if (uiTextHeight + g < uiBubbleMin) g = uiBubbleMin - uiTextHeight;
    set_box_height(h + g * r);
    compute_text_area();
    ym = std::trunc((uiTextHeight - th) / 2);
  }

  if (l) {
    const double h = height();
    const double dx = uiTextPosX - start_x, dy = uiTextPosY - start_y;
    const bool left = uiBubblePos == 2 || uiBubblePos == 3;
    const bool below = uiBubblePos == 1 || uiBubblePos == 2;
    double lx = left ? start_x - dx - uiTextWidth : uiTextPosX;
    double ly = below ? start_y + h - dy - uiTextHeight + ym : start_y - h + dy + ym;
    l->x = l->start_x = lx;
    l->y = l->start_y = ly;
  }

  last_st = text;
  uiTextValue.clear();
  if (uiAutoDestroy == 1)
    countdown[0] = std::max(30, static_cast<int>(std::ceil(characters(text) * uiCloseFactor)));
}

void ui_bubble::close() {
  closing = true;
  if (uiFadeOnKill == 1)
    uiFadeOut = 1;
  else
    uiPopDown = 1;
}

void ui_bubble::on_draw() {
  ui_defaults::on_draw();
  if (uiZoomFactor == 0.1 || uiVisible == 0) return;
  platform::Renderer& r = scene().renderer();

  const double w = width(), h = height();
  const double z = uiZoomFactor + uiAniPulse;
  const double a = uiAlpha - uiAniFading;
  double zx = 0, zy = 0;
  if (z != 1) {
    zx = std::trunc((w - w * z) / 2);
    zy = std::trunc((h - h * z) / 2);
  }
  if (ui_label* l = scene().find_as<ui_label>(label)) {
    l->uiAniPulse = uiAniPulse;
    l->uiAniFading = uiAniFading;
    l->y = l->start_y + zy;
  }

  const double ax = start_x, ay = start_y;
  switch (uiBubblePos) {
    case 0:
      y = ay - h;
      break;
    case 2:
      x = ax - w;
      break;
    case 3:
      x = ax - w;
      y = ay - h;
      break;
    default:
      break;
  }

  const platform::ImageAsset* sprite =
      uiBubbleSprite >= 0 ? scene().assets().image(uiBubbleSprite) : nullptr;
  if (!sprite) {
    if (uiDrawBackColor != 1) return;
    const double x1 = x + zx, y1 = y + zy, x2 = x1 + w * z, y2 = y1 + h * z;
    if (const BackgroundRoutine* background = background_routine(uiCustomDrawBack)) {
      (*background)(x1, y1, x2, y2, uiBackColor, uiBackColor2);
      return;
    }
    r.draw_roundrect_colour(x1 + 3, y1 + 3, x2 + 3, y2 + 3, uiRadiusX, uiRadiusY, uiBackColor2,
                            uiBackColor2, false);
    r.draw_roundrect_colour(x1, y1, x2, y2, uiRadiusX, uiRadiusY, uiBackColor, uiBackColor, false);
    return;
  }
  if (sprite->width <= 0 || sprite->height <= 0) return;
  const double sx = w / sprite->width * z, sy = h / sprite->height * z;
  double ox = ax + zx, oy = ay - h + zy, mx = 1, my = 1;
  switch (uiBubblePos) {
    case 1:
      oy = ay + h - zy;
      my = -1;
      break;
    case 2:
      ox = ax - zx;
      oy = ay + h - zy;
      mx = my = -1;
      break;
    case 3:
      ox = ax - zx;
      mx = -1;
      break;
    default:
      break;
  }
  // Tinted with the plain blend colour, as the dialog's stretched image is.
  r.draw_image_ext(uiBubbleSprite, uiSpriteIndex, ox, oy, sx * mx, sy * my, 0, tint, a);
}

}  // namespace ui
