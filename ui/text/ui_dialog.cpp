#include "ui/text/ui_dialog.h"

#include <algorithm>

#include "platform/device/colour.h"
#include "platform/render/renderer.h"
#include "platform/scene/scene.h"
#include "ui/core/control_text.h"
#include "ui/core/routine_table.h"
#include "ui/core/ui_button_ani.h"
#include "ui/lists/ui_checkbox.h"
#include "ui/text/ui_editbox.h"
#include "ui/text/ui_keyboard.h"
#include "ui/text/ui_label.h"

namespace ui {

namespace {

using namespace platform::colours;

// Parts are anchored so that they take the dialog's opacity and zoom and draw in front of it,
// but the layout places them.
void anchor_to(ui_defaults* part, InstanceId dialog, int follow_props) {
  part->uiAnchor = dialog;
  part->uiAnchorPos = 0;
  part->uiAnchorProps = follow_props;
}

}  // namespace

void ui_dialog::on_create() {
  ui_defaults::on_create();
  uiBackColor = 16711680;
  canfocus = 0;
  uiDialogWidth = width();
  uiVisible = 0;

  platform::Scene& s = scene();
  const double front = depth - 1;

  if (ui_label* t = s.create<ui_label>(x, y, front)) {
    t->uiAlign = 1;
    t->uiTextColor = kTeal;
    t->uiDrawShadows = 3;
    t->uiBackColor2 = kDarkGrey;
    t->uiCenterWrap = 0;
    anchor_to(t, id, 1);
    uiTitle = t->id;
  }
  if (ui_label* t = s.create<ui_label>(x, y, front)) {
    t->uiAlign = 1;
    t->uiTextColor = kWhite;
    t->uiDrawShadows = 3;
    t->uiBackColor2 = kDarkGrey;
    anchor_to(t, id, 1);
    uiSubTitle = t->id;
  }
  for (int i = 0; i < 2; ++i) {
    ui_editbox* e = s.create<ui_editbox>(x, y, front);
    if (!e) continue;
    e->uiVisible = 0;
    e->uiTextLabel = "";
    e->uiTabOrder = 90001 + i;
    if (i == 1) e->uiPasswordChar = "*";
    anchor_to(e, id, 0);
    (i == 0 ? uiEditBox1 : uiEditBox2) = e->id;
  }
  if (ui_checkbox* c = s.create<ui_checkbox>(x, y, front)) {
    c->uiVisible = 0;
    c->uiAlign = 2;
    c->uiTextColor = kGreen;
    anchor_to(c, id, 0);
    uiCheckBox = c->id;
  }
  InstanceId* slots[4] = {&uiButtons1, &uiButtons2, &uiButtons3, &uiButtons4};
  for (int i = 0; i < 4; ++i) {
    ui_button_ani* b = s.create<ui_button_ani>(x, y, front);
    if (!b) continue;
    b->uiVisible = 0;
    b->uiTextValue = "";
    b->uiBackColor = kWhite;
    b->uiBackColor2 = kWhite;
    b->uiShadowColor = 0;
    b->uiTextColor = 0;
    b->uiSetHeight = uiButtonHeight;
    b->uiEventObject = id;  // the button reports to this dialog alone
    b->uiEventNum = 0;
    b->uiControlName = "button" + std::to_string(i + 1);
    anchor_to(b, id, 0);
    *slots[i] = b->id;
  }
}

void ui_dialog::on_destroy() {
  ui_defaults::on_destroy();
  // A dialog that goes while it holds the screen must not leave every other control deaf.
  if (panelfocused == 1) release_modal();
  for (InstanceId part : {uiTitle, uiSubTitle, uiEditBox1, uiEditBox2, uiCheckBox, uiButtons1,
                          uiButtons2, uiButtons3, uiButtons4})
    if (part != noone) scene().destroy(part);
  uiTitle = uiSubTitle = uiEditBox1 = uiEditBox2 = uiCheckBox = noone;
  uiButtons1 = uiButtons2 = uiButtons3 = uiButtons4 = noone;
}

void ui_dialog::on_user(int n, InstanceId other) {
  switch (n) {
    case 0:
      button_pressed(other);
      break;
    case 1:
      layout();
      break;
    case 3:
      make_modal();
      break;
    case 4:
      release_modal();
      break;
    default:
      ui_defaults::on_user(n, other);
      break;
  }
}

void ui_dialog::on_step() {
  if (uiShowDialog == 1) {
    uiShowDialog = 0;
    scene().user_event(this, 1, id);
    uiVisible = 1;
    uiAlpha = 0.03;
    uiFadingSpeed = 0.4;
    uiFadeIn = 1;
    uiSetModal = 1;
  }
  if (uiSetModal == 1 && panelfocused == 0) {
    scene().user_event(this, 3, id);
    panelfocused = 1;
  } else if (uiSetModal == 0 && panelfocused == 1) {
    scene().user_event(this, 4, id);
    panelfocused = 0;
  }
}

void ui_dialog::button_pressed(InstanceId button) {
  uiDialogResult = -1;
  if (const ui_defaults* b = scene().find_as<ui_defaults>(button)) {
    for (int i = 0; i < 4; ++i)
      if (b->uiControlName == "button" + std::to_string(i + 1)) uiDialogResult = i + 1;
  }
  uiFadeOut = 1;
  uiSetModal = 0;
  // No click of its own: the pressed button has played its sound.
  notify(false, true);
}

void ui_dialog::make_modal() {
  double front = 0;
  for (ui_defaults* c : scene().all<ui_defaults>()) {
    // The on-screen keyboard serves the entry fields: it stays live, and in front.
    if (c->uiAnchor == id || is_keyboard_part(*c)) continue;
    front = std::min(front, c->depth);
    if (c != this) blocked.block(*c);
  }
  depth = front - 1;
  uiMouseHandle = 1;
}

void ui_dialog::release_modal() {
  // Only what this dialog blocked: a modal panel or an open drop-down keeps its own.
  blocked.release(scene());
  uiMouseHandle = 1;
}

void ui_dialog::hide_parts() {
  for (InstanceId part : {uiSubTitle, uiButtons1, uiButtons2, uiButtons3, uiButtons4, uiCheckBox,
                          uiEditBox1, uiEditBox2})
    if (ui_defaults* p = scene().find_as<ui_defaults>(part)) p->uiVisible = 0;
}

void ui_dialog::layout() {
  platform::Scene& s = scene();
  const double dw = uiDialogWidth;
  // A move (the on-screen keyboard's lift) displaces the dialog from the place its layout
  // gives it; the layout keeps the displacement, and the start positions (the dialog's and
  // its parts') stay on that place, as a lift and its return expect of every control.
  const double moved_x = x - start_x, moved_y = y - start_y;
  if (uiDialogPosY != -1) y = uiDialogPosY + moved_y;
  if (uiDialogPosX != -1) x = uiDialogPosX + moved_x;

  const auto show_as_dialog = [&](ui_defaults* part, double px, double py, double w) {
    part->x = px;
    part->y = py;
    part->start_x = px - moved_x;
    part->start_y = py - moved_y;
    part->uiSetWidth = w;
    part->uiAlpha = uiAlpha;
    part->uiVisible = uiVisible;
  };

  std::array<ui_button_ani*, 4> button{};
  uiNumButtons = 0;
  for (int i = 0; i < 4; ++i) {
    button[i] = s.find_as<ui_button_ani>(buttons()[i]);
    if (!button[i]) continue;
    if (!button[i]->uiTextValue.empty()) ++uiNumButtons;
    button[i]->uiEnabled = uiFadeOut == 1 ? 0 : 1;
  }
  if (uiNumButtons == 0 && button[0]) {
    button[0]->uiTextValue = "OK";
    uiNumButtons = 1;
  }
  const int n = std::max(1, uiNumButtons);
  const double gap = quotient(dw, 14);
  const double bw = quotient(dw, n) - gap;
  double c = y + 10;

  // Each label is as high as its text, as the bubble's is: in the default box, 64 high, a
  // short title was centred down into the subtitle's place.
  const auto fit_to_text = [](ui_label* l) { l->uiSetHeight = std::max(1.0, l->uiCurHeight); };
  if (ui_label* t = s.find_as<ui_label>(uiTitle)) {
    // The full width, not dw - 20: a centred title sits 10 pixels right of the centre.
    show_as_dialog(t, x + 10, c, dw);
    t->lasttext = "";
    fit_to_text(t);
    c += t->uiCurHeight;
  }
  if (ui_label* t = s.find_as<ui_label>(uiSubTitle)) {
    show_as_dialog(t, x + 10, c, dw - 20);
    t->lasttext = "";
    fit_to_text(t);
    c += t->uiCurHeight + 8;
  }
  for (InstanceId field : {uiEditBox1, uiEditBox2}) {
    ui_editbox* e = s.find_as<ui_editbox>(field);
    if (!e) continue;
    if (e->uiTextLabel.empty()) {
      e->uiVisible = 0;
      continue;
    }
    show_as_dialog(e, x + quotient(dw, 2), c, quotient(dw, 2) - 50);
    c += e->uiCurHeight + 5;
  }
  if (ui_checkbox* cb = s.find_as<ui_checkbox>(uiCheckBox)) {
    if (cb->uiTextValue.empty()) {
      cb->uiVisible = 0;
    } else {
      platform::Renderer& r = s.renderer();
      r.set_font(uiFont);
      const double tw = r.text_width(cb->uiTextValue);
      show_as_dialog(cb, x + quotient(dw - (tw + 150), 2), c, tw + 100);
      c += cb->uiCurHeight + 5;
    }
  }
  c += 20;

  // Buttons are filled from the first: only the first n slots are laid out.
  double cx = x + quotient(dw - (n * bw + (n - 1) * gap), 2);
  for (int i = 0; i < n; ++i) {
    ui_button_ani* b = button[i];
    if (b) {
      if (b->uiTextValue.empty())
        b->uiVisible = 0;
      else
        show_as_dialog(b, cx, c, bw);
    }
    cx += bw + gap;
  }

  uiSetHeight = c + uiButtonHeight + 10 - y;
  uiSetWidth = uiDialogWidth;

  if (uiDialogPosX == -1) x = quotient(s.width() - uiDialogWidth, 2) + moved_x;
  if (uiDialogPosY == -1) y = quotient(s.height() - height(), 2) + moved_y;
  start_x = x - moved_x;
  start_y = y - moved_y;
}

void ui_dialog::on_draw() {
  ui_defaults::on_draw();
  if (uiVisible == 0) hide_parts();
  if (uiZoomFactor == 0.1 || uiVisible == 0) return;

  platform::Renderer& r = scene().renderer();
  r.set_font(uiFont);
  r.set_halign(halign_of(uiAlign));
  r.set_valign(platform::VAlign::top);
  if (uiDrawRounded == 0) uiRadiusX = uiRadiusY = 0;

  const double w = width(), h = height();
  double ox = x, oy = y;
  const BackgroundRoutine* background = background_routine(uiCustomDrawBack);
  if (uiDrawBackColor == 1 && !background) {
    r.draw_roundrect_colour(x + 3, y + 3, x + w + 3, y + h + 3, uiRadiusX, uiRadiusY, uiShadowColor,
                            uiShadowColor, false);
    if (uiBackColor2 == 0) uiBackColor2 = uiBackColor;
    r.draw_roundrect_colour(x, y, x + w, y + h, uiRadiusX, uiRadiusY, uiBackColor, uiBackColor2,
                            uiDrawOutline == 1);
    ox = x + 2;
    oy = y + 2;
  } else if (background) {
    (*background)(x, y, x + w, y + h, uiBackColor, uiBackColor2);
  }

  if (uiDialogSprite >= 0) {
    if (uiSpriteScale == 0)
      r.draw_image_stretched(uiDialogSprite, uiSpriteIndex, ox, oy, x + w - ox, y + h - oy, tint,
                             uiAlpha);
    else
      r.draw_image_ext(uiDialogSprite, uiSpriteIndex, ox, oy, uiSpriteScale, uiSpriteScale, 0,
                       uiImageBlend, uiAlpha);
  }
  r.set_halign(platform::HAlign::left);

  scene().user_event(this, 1, id);
}

}  // namespace ui
