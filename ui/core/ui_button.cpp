#include "ui/core/ui_button.h"

#include <algorithm>
#include <cmath>

#include "platform/device/colour.h"
#include "platform/render/renderer.h"
#include "platform/scene/scene.h"
#include "ui/core/control_text.h"
#include "ui/core/text_fit.h"

namespace ui {

namespace {

using namespace platform::colours;

}  // namespace

// --- shared press handling ---

void PushButtonBase::on_create() {
  ui_defaults::on_create();
  uiBackColor = 8388608;
  uiTextColor = kWhite;
  uiAlign = 1;
  uiAlignV = 1;
  inForm = 1;
}

void PushButtonBase::on_step() {
  // Disabled, hidden or deaf between press and release, it never hears the release: the press
  // ends here, or the button would come back drawn pressed.
  if (responsive()) return;
  drawpress = 0;
  hasfocus = 0;
}

void PushButtonBase::on_pointer_pressed() {
  if (!responsive()) return;
  ui_defaults::on_pointer_pressed();
  if (uiButtonLocked) return;
  drawpress = 1;
  hasfocus = 1;
}

void PushButtonBase::on_pointer_held() {
  if (!responsive() || uiButtonLocked) return;
  drawpress = 1;
  if (uiFocusID == id) hasfocus = 1;
}

void PushButtonBase::on_pointer_leave() {
  if (!responsive() || uiButtonLocked) return;
  drawpress = 0;
  hasfocus = 0;
}

void PushButtonBase::on_pointer_released() {
  if (!responsive()) return;
  if (uiEnforceFocus == 1 && hasfocus == 0) {
    drawpress = 0;
    return;
  }
  if (uiButtonLocked) return;
  // drawpress stays 1: the button looks pressed until the click. A countdown of 0 would never
  // fire, so a very low frame rate still waits one frame.
  if (uiPressFlash == 1) {
    uiFlashButton = 1;
    countdown[0] = std::max(1, scene().frame_rate() / 3);
  } else {
    countdown[0] = 1;
  }
}

void PushButtonBase::on_countdown(int n) {
  if (n == 0) {
    click();
    return;
  }
  ui_defaults::on_countdown(n);
}

void PushButtonBase::click() {
  if (uiIsToggle == 1) uiButtonState = uiButtonState == 1 ? 0 : 1;
  if (uiButtonGroup > 0) {
    for (PushButtonBase* b : group_candidates())
      if (b->uiButtonState == 1 && b->uiButtonGroup == uiButtonGroup) b->uiButtonState = 0;
    uiButtonState = 1;
  }
  drawpress = 0;
  hasfocus = 0;
  uiFlashButton = 0;
  notify(false, accepts_instance_target());
  // The receiver may have destroyed this button; that waits until this handler has returned,
  // but the scene no longer runs events on it, so the click sound is run here directly.
  soundindex = 1;
  on_user(10, id);
}

// --- shared drawing helpers ---

void PushButtonBase::draw_flash(double x1, double y1, double x2, double y2) {
  if (uiFlashButton != 1) return;
  uiFlashCounter += 1;
  const double f = scene().frame_rate() / 30.0;
  if (std::fmod(uiFlashCounter, 5 * f) < 3 * f)
    scene().renderer().draw_roundrect_colour(x1, y1, x2, y2, uiRadiusX, uiRadiusY, uiDownColor,
                                             uiDownColor, false);
}

std::string PushButtonBase::fitted_caption(double width) {
  // A caption of one character is the only one that may vanish.
  const size_t floor = character_starts(uiTextValue).size() == 2 ? 0 : 1;
  return ui::fitted_caption(scene().renderer(), uiTextValue, width, uiXscale, floor);
}

// --- the plain button ---

std::vector<PushButtonBase*> ui_button::group_candidates() {
  std::vector<PushButtonBase*> out;
  for (ui_button* b : scene().all<ui_button>()) out.push_back(b);
  return out;
}

void ui_button::on_draw() {
  ui_defaults::on_draw();
  if (uiZoomFactor == 0.1 || uiVisible == 0) return;
  platform::Renderer& r = scene().renderer();
  const double w = width(), h = height();

  if (uiDrawBackColor == 1 && uiButtonState == 0 && uiDrawOutline == 0)
    r.draw_roundrect_colour(x + 3, y + 3, x + w + 3, y + h + 3, uiRadiusX, uiRadiusY, uiShadowColor,
                            uiShadowColor, false);

  // A pressed face moves onto its shadow.
  const bool down = is_down();
  const double bx = down ? 3 : 0, by = bx;

  if (uiDrawBackColor == 1) {
    if (uiBackColor2 == 0) uiBackColor2 = uiBackColor;
    const int centre = down ? uiDownColor : uiBackColor, edge = down ? uiDownColor : uiBackColor2;
    r.draw_roundrect_colour(x + bx, y + by, x + w + bx, y + h + by, uiRadiusX, uiRadiusY, centre,
                            edge, uiDrawOutline == 1);
  }
  draw_flash(x + bx, y + by, x + w + bx, y + h + by);

  // The image keeps uiAlpha even when the button is dimmed.
  if (uiButtonSprite >= 0) {
    const int tint = down ? uiBackColor : kWhite;
    if (uiSpriteScale == 0) {
      r.draw_image_stretched(uiButtonSprite, uiSpriteIndex, x + 2 + bx, y + 2 + by, w - 2, h - 2,
                             tint, uiAlpha);
    } else {
      const double iw = r.image_width(uiButtonSprite) * uiSpriteScale;
      const double ih = r.image_height(uiButtonSprite) * uiSpriteScale;
      const double px = uiSpriteAlign == 0   ? x + 5
                        : uiSpriteAlign == 2 ? x + w - iw - 5
                                             : x + quotient(w - iw, 2);
      const double py = uiSpriteAlignV == 0   ? y + 5
                        : uiSpriteAlignV == 2 ? y + h - ih - 5
                                              : y + quotient(h - ih, 2);
      r.draw_image_stretched(uiButtonSprite, uiSpriteIndex, px + bx, py + by, iw, ih, tint,
                             uiAlpha);
    }
  }

  r.set_font(uiFont);
  std::string caption;
  double xscale = uiXscale, yscale = uiYscale;
  if (uiWholeLines > 0 && uiXscale > 0 && uiYscale > 0) {
    const WholeText whole = fit_whole(r, uiTextValue, (w - 10) / uiXscale, (h - 10) / uiYscale,
                                      legible_line_height / uiYscale, uiWholeLines);
    caption = whole.markup;
    xscale *= whole.scale;
    yscale *= whole.scale;
  } else {
    caption = fitted_caption(w);
  }
  if (caption.empty()) return;
  const double anchor = uiAlign == 0 ? x + 5 : uiAlign == 2 ? x + w - 5 : x + quotient(w, 2);
  const double text_h = r.text_height(caption) * yscale;
  const double top = uiAlignV == 0   ? y + 5
                     : uiAlignV == 2 ? y + h - text_h
                                     : y + quotient(h - text_h, 2);
  r.set_halign(halign_of(uiAlign));
  r.set_valign(platform::VAlign::top);
  r.set_colour(uiTextColor);
  r.draw_text_transformed(anchor + bx, top + by, caption, xscale, yscale, 0);
  r.set_halign(platform::HAlign::left);
}

}  // namespace ui
