#include "ui/core/ui_panel.h"

#include "platform/assets/asset_store.h"
#include "platform/device/colour.h"
#include "platform/render/renderer.h"
#include "platform/scene/scene.h"

namespace ui {

namespace {

using namespace platform::colours;
}

void ui_panel::on_create() {
  ui_defaults::on_create();
  uiBackColor = 8388608;
  canfocus = 0;
}

void ui_panel::on_step() {
  if (OldEnabled == -1) OldEnabled = uiEnabled;
  if (OldVisible == -1) OldVisible = uiVisible;

  // The enabled change goes first, so a panel disabled and hidden in one frame records the
  // children's visible state last.
  if (uiEnabled != OldEnabled) {
    OldEnabled = uiEnabled;
    whatchanged = 1;
    scene().user_event(this, uiEnabled == 0 ? 1 : 2, id);
  }
  if (uiVisible != OldVisible) {
    OldVisible = uiVisible;
    whatchanged = 2;
    scene().user_event(this, uiVisible == 0 ? 1 : 2, id);
  }

  if (uiSetModal == 1 && panelfocused == 0) {
    scene().user_event(this, 3, id);
    panelfocused = 1;
  } else if (uiSetModal == 0 && panelfocused == 1) {
    scene().user_event(this, 4, id);
    panelfocused = 0;
  }
}

void ui_panel::on_user(int n, InstanceId other) {
  switch (n) {
    case 1:
      pass_state_on();
      break;
    case 2:
      restore_state();
      break;
    case 3:
      block_outside();
      uiMouseHandle = 1;
      break;
    case 4:
      release_outside();
      uiMouseHandle = 1;
      break;
    default:
      ui_defaults::on_user(n, other);
      break;
  }
}

void ui_panel::pass_state_on() {
  if (whatchanged == 0) return;
  array_ids.clear();
  std::vector<int>& saved = whatchanged == 1 ? array_Enabled : array_Visible;
  saved.clear();
  for (ui_defaults* c : scene().all<ui_defaults>()) {
    if (c->uiAnchor != id) continue;
    array_ids.push_back(c->id);
    if (whatchanged == 1) {
      saved.push_back(c->uiEnabled);
      c->uiEnabled = uiEnabled;
    } else {
      saved.push_back(c->uiVisible);
      c->uiVisible = uiVisible;
    }
  }
}

void ui_panel::restore_state() {
  if (whatchanged == 0) return;
  std::vector<int>& saved = whatchanged == 1 ? array_Enabled : array_Visible;
  // The saved list may be shorter than the children list when another change re-recorded the
  // children in between; those children have nothing to get back.
  for (size_t i = 0; i < array_ids.size() && i < saved.size(); ++i) {
    ui_defaults* c = scene().find_as<ui_defaults>(array_ids[i]);
    if (!c) continue;  // destroyed meanwhile
    if (whatchanged == 1)
      c->uiEnabled = saved[i];
    else
      c->uiVisible = saved[i];
  }
  array_ids.clear();
  saved.clear();
}

void ui_panel::block_outside() {
  for (ui_defaults* c : scene().all<ui_defaults>())
    if (c != this && c->uiAnchor != id) blocked_outside.block(*c);
}

void ui_panel::release_outside() { blocked_outside.release(scene()); }

void ui_panel::on_destroy() {
  // Gone while modal, it would leave every other control deaf and dimmed for good.
  release_outside();
  panelfocused = 0;
  ui_defaults::on_destroy();
}

void ui_panel::on_draw() {
  ui_defaults::on_draw();
  if (uiZoomFactor == 0.1 || uiVisible == 0) return;
  platform::Renderer& r = scene().renderer();
  const double w = width(), h = height();

  if (uiDrawRectangle == 1) uiRadiusX = uiRadiusY = 0;

  double ox = x, oy = y;
  if (uiDrawBackColor == 1) {
    if (uiBackColor2 == 0) uiBackColor2 = uiBackColor;
    r.draw_roundrect_colour(x, y, x + w, y + h, uiRadiusX, uiRadiusY, uiBackColor, uiBackColor2,
                            uiDrawOutline == 1);
    ox = x + 2;
    oy = y + 2;
  }

  if (uiPanelSprite >= 0) {
    if (uiSpriteScale == 0) {
      r.draw_image_stretched(uiPanelSprite, uiSpriteIndex, ox, oy, x + w - ox, y + h - oy, kWhite,
                             uiAlpha);
    } else {
      r.draw_image_stretched(uiPanelSprite, uiSpriteIndex, ox, oy,
                             r.image_width(uiPanelSprite) * uiSpriteScale,
                             r.image_height(uiPanelSprite) * uiSpriteScale, kWhite, uiAlpha);
    }
  }
}

}  // namespace ui
