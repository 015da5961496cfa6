#include "ui/core/ui_defaults.h"

#include <algorithm>
#include <cctype>
#include <vector>

#include "platform/assets/asset_store.h"
#include "platform/audio/audio.h"
#include "platform/device/colour.h"
#include "platform/render/renderer.h"
#include "platform/scene/scene.h"
#include "ui/core/routine_table.h"
#include "ui/core/ui_ani_control.h"

namespace ui {

namespace {

using namespace platform::colours;

std::string lower(std::string s) {
  for (char& ch : s) ch = static_cast<char>(std::tolower(static_cast<unsigned char>(ch)));
  return s;
}

}  // namespace

void ui_defaults::on_create() {
  const platform::AssetStore& assets = scene().assets();
  image = assets.image_number("sp_" + platform::KindRegistry::global().name(kind));
  if (image < 0) image = assets.image_number("sp_ui_defaults");
  uiOrigXscale = scale_x;
  uiOrigYscale = scale_y;
  uiOrigWidth = uiCurWidth = width();
  uiOrigHeight = uiCurHeight = height();
  uiGUIWidth = scene().width();
  uiGUIHeight = scene().height();
  scene().renderer().set_circle_segments(32);
}

double ui_defaults::width() const {
  const platform::ImageAsset* a = scene().assets().image(image);
  return a ? a->width * scale_x : 0;
}

double ui_defaults::height() const {
  const platform::ImageAsset* a = scene().assets().image(image);
  return a ? a->height * scale_y : 0;
}

// --- notification and sound ---

void ui_defaults::notify(bool click_sound, bool instance_target_ok) {
  const int num = uiEventNum;
  if (uiEventObject != noone) {
    // Receivers are looked up by id one at a time, since any of them may destroy the others.
    std::vector<InstanceId> receivers;
    if (platform::KindRegistry::global().exists(uiEventObject)) {
      for (platform::Instance* i : scene().instances_of(uiEventObject)) receivers.push_back(i->id);
    } else if (instance_target_ok && scene().exists(uiEventObject)) {
      receivers.push_back(uiEventObject);
    }
    if (num >= 0) {
      for (InstanceId r : receivers)
        if (platform::Instance* target = scene().find(r)) scene().user_event(target, num, id);
    }
  }
  if (click_sound) play_click();
}

void ui_defaults::play_click() {
  soundindex = 1;
  // Directly, not through the scene: a receiver may have destroyed this control during the
  // notification, and its click still sounds.
  on_user(10, id);
}

void ui_defaults::apply_requested_size() {
  const platform::ImageAsset* a = scene().assets().image(image);
  if (uiSetWidth != -1) {
    if (a && a->width > 0) {
      uiOrigXscale = uiSetWidth / a->width;
      uiOrigWidth = uiCurWidth = uiSetWidth;
      scale_x = uiOrigXscale;
    }
    uiSetWidth = -1;
  }
  if (uiSetHeight != -1) {
    if (a && a->height > 0) {
      uiOrigYscale = uiSetHeight / a->height;
      uiOrigHeight = uiCurHeight = uiSetHeight;
      scale_y = uiOrigYscale;
    }
    uiSetHeight = -1;
  }
}

void ui_defaults::start_ease() {
  ui_ani_control* a = scene().create<ui_ani_control>(x, y, depth - 1);
  if (!a) return;
  a->EaseKind = EaseKind;
  a->EaseControl = id;
  a->EaseType = uiEaseType;
  a->EaseCurTime = uiEaseCurTime;
  a->EaseStart = uiEaseStart;
  a->EaseEnd = uiEaseEnd;
  a->EaseDur = uiEaseDur;
  a->EaseCurValue = uiEaseCurValue;
  a->StartEase = 1;
}

void ui_defaults::on_user(int n, InstanceId other) {
  (void)other;
  switch (n) {
    case 10:
      if (uiClickSound == -1) return;
      if (uiCallBackSound == 0) {
        if (soundindex == 1 && scene().audio()) scene().audio()->play(uiClickSound, 1);
      } else {
        auto& sounds = routines().sound_routines;
        auto it = sounds.find(uiClickSound);
        if (it != sounds.end() && it->second) it->second(soundindex);
      }
      break;
    case 11:
      apply_requested_size();
      break;
    case 12:
      start_ease();
      break;
    default:
      break;
  }
}

// --- focus and keys ---

void ui_defaults::on_pointer_pressed() {
  if (!responsive() || inForm != 1 || canfocus != 1) return;
  for (ui_defaults* c : scene().all<ui_defaults>()) {
    c->uiFocusID = id;
    c->isFocused = 0;
    c->uiRefresh = 1;
  }
  isFocused = 1;
}

void ui_defaults::on_global_pressed() {
  if (inForm != 1 || canfocus != 1) return;
  const platform::InputState& in = scene().input();
  const std::vector<ui_defaults*> controls = scene().all<ui_defaults>();
  // A hidden control is nothing to press on: the spot looks empty, and is.
  const bool on_a_control = std::any_of(controls.begin(), controls.end(), [&](ui_defaults* c) {
    return c->uiVisible == 1 && c->image >= 0 && c->box().contains(in.pointer_x, in.pointer_y);
  });
  if (on_a_control) return;
  for (ui_defaults* c : controls) {
    c->isFocused = 0;
    c->uiFocusID = noone;
    c->uiRefresh = 1;
  }
}

void ui_defaults::on_key_pressed() {
  if (!responsive()) return;
  platform::InputState& in = scene().input();
  // The last character stays on record after its frame; only one typed now is a shortcut (Enter
  // and Backspace record theirs with the key press).
  const bool typed_now = !in.chars_this_frame.empty() ||
                         in.keys_pressed.count(platform::key_enter) > 0 ||
                         in.keys_pressed.count(platform::key_backspace) > 0;
  std::string& typed = in.last_char;
  if (!typed_now || typed.empty() || lower(typed) != lower(uiClickOnChar)) return;
  typed.clear();  // consumed: no other control clicks on the same character
  on_pointer_pressed();
  on_pointer_released();
}

// --- life ---

void ui_defaults::on_countdown(int n) {
  if (n != 11) return;
  uiFadeOut = 1;
  killonfade = 1;
}

void ui_defaults::on_destroy() {
  for (ui_ani_control* a : scene().all<ui_ani_control>())
    if (a->EaseControl == id) scene().destroy(a);
}

// --- drawing ---

void ui_defaults::on_draw() {
  platform::Renderer& r = scene().renderer();

  if (uiAniMove) {
    EaseKind = 0;
    uiEaseType = uiEaseMoveType;
    uiEaseDur = uiEaseMoveDur;
    start_ease();
    uiAniMove = 0;
  }

  if (uiAnimated && inAnimation == 0) {
    const auto start = [this](double amplitude, int kind, int type, int dur) {
      if (amplitude == 0) return;
      EaseKind = kind;
      uiEaseType = type;
      uiEaseDur = dur;
      start_ease();
    };
    start(uiWobble, 3, uiEaseWobbleType, uiEaseWobbleDur);
    start(uiPulse, 2, uiEasePulseType, uiEasePulseDur);
    start(uiFading, 4, uiEaseFadeType, uiEaseFadeDur);
    start(uiGlowing, 6, uiEaseFadeType, uiEaseFadeDur);
    // The sparkle keeps whatever curve and duration the last start left behind.
    start(uiSparkle, 5, uiEaseType, uiEaseDur);
    inAnimation = 1;
  }

  if (uiAnimated == 0 && inAnimation == 1) {
    for (ui_ani_control* a : scene().all<ui_ani_control>())
      if (a->EaseControl == id) scene().destroy(a);
    inAnimation = 0;
  }

  if (uiFadeIn && uiAlpha <= 1) {
    uiAlpha += 0.1 * uiFadeSpeed;
    uiVisible = 1;
    if (uiAlpha > 0.98) {
      uiAlpha = 1;
      uiFadeIn = 0;
    }
  }

  if (uiFadeOut && uiFadeIn == 0 && uiAlpha >= 0) {
    uiAlpha -= 0.1 * uiFadeSpeed;
    if (uiAlpha < 0.02) {
      uiAlpha = 0;
      uiFadeOut = 0;
      uiVisible = 0;
      if (killonfade) scene().destroy(this);
    }
  }

  backalpha = r.alpha();
  r.set_alpha(uiEnabled == 0 || uiMouseHandle == 0 ? 0.5 : uiAlpha);

  apply_requested_size();

  if (uiZoomOut && uiZoomFactor != 0.1) {
    uiZoomFactor *= uiZoomSpeed;
    if (uiZoomFactor <= 0.1) {
      uiZoomFactor = 0.1;
      uiZoomOut = 0;
    }
  }

  if (uiPopUp) {
    uiVisible = 1;
    EaseKind = 7;
    uiEaseType = 30;
    uiEaseDur = 30;
    start_ease();
    uiPopUp = 0;
  }

  if (uiPopDown) {
    EaseKind = 8;
    uiEaseType = 29;
    uiEaseDur = 30;
    start_ease();
    uiPopDown = 0;
  }

  if (uiZoomIn && uiZoomFactor <= 1) {
    uiZoomFactor *= 1 / uiZoomSpeed;
    if (uiZoomFactor >= 1) {
      uiZoomFactor = 1;
      uiZoomIn = 0;
      scale_x = uiOrigXscale;
      scale_y = uiOrigYscale;
    }
  }

  if (uiAnchor != noone) {
    if (platform::Instance* anchor = scene().find(uiAnchor)) {
      if (uiAnchorPos) {
        x = start_x + (anchor->x - anchor->start_x);
        y = start_y + (anchor->y - anchor->start_y);
      }
      if (auto* a = dynamic_cast<ui_defaults*>(anchor)) {
        uiAlpha = a->uiAlpha;
        uiZoomFactor = a->uiZoomFactor;
        uiAniPulse = a->uiAniPulse;
        uiAniFading = a->uiAniFading;
        if (uiAnchorProps) {
          uiEnabled = a->uiEnabled == 1 && uiEnabledChild == 1 ? 1 : 0;
          uiVisible = a->uiVisible == 1 && uiVisibleChild == 1 ? 1 : 0;
        }
      }
      // A child always draws in front of its anchor.
      if (depth >= anchor->depth) depth = anchor->depth - 1;
    }
  }

  if (uiZoomFactor != 1) {
    scale_x = uiOrigXscale * uiZoomFactor;
    scale_y = uiOrigYscale * uiZoomFactor;
  }

  if (uiHoverMode > 0 && uiEnabled == 1 && uiCanHover == 1) {
    const platform::InputState& in = scene().input();
    const bool over = box().contains(in.pointer_x, in.pointer_y);
    if (over && isHovering == 0) {
      isHovering = 1;
      if (uiHoverMode == 1) {
        uiAniFading = 1 - uiHoverInfo;
        uiImageBlend = uiHoverColor;
      } else if (uiHoverMode == 2) {
        EaseKind = 9;
        uiEaseType = 37;
        uiEaseDur = 10;
        start_ease();
      } else if (uiHoverMode == 3) {
        uiAniDrawGlow = 1;
      }
    } else if (!over && isHovering == 1) {
      isHovering = 0;
      uiAniFading = 0;
      uiImageBlend = kWhite;
      uiAniDrawGlow = 0;
      if (uiHoverMode == 2) {
        EaseKind = 10;
        uiEaseType = 34;
        uiEaseDur = 10;
        start_ease();
      }
    }
  }

  if (uiDestroy >= 0) {
    // A countdown of 0 never fires; the shortest delay is one frame.
    countdown[11] = std::max(1, uiDestroy);
    uiDestroy = -1;
  }

  if (uiDrawSelf && uiVisible == 1) {
    r.draw_image_ext(image, static_cast<int>(frame), x, y, scale_x, scale_y, angle, tint,
                     r.alpha());
  }
}

void ui_defaults::on_draw_end() {
  platform::Renderer& r = scene().renderer();
  // Nothing of a hidden control is drawn, its glow neither.
  if (uiAniDrawGlow && uiVisible == 1) {
    CurFading += uiFadingSpeed;
    const double top = std::max(0.6, uiGlowing);
    if (CurFading > top) {
      CurFading = top;
      uiFadingSpeed = -uiFadingSpeed;
    } else if (CurFading < 0.1) {
      CurFading = 0.1;
      uiFadingSpeed = -uiFadingSpeed;
    }
    r.set_alpha(CurFading);
    r.set_blend(platform::BlendMode::additive);
    r.draw_ellipse_colour(x, y, x + width(), y + height(), kWhite, kBlack, false);
    r.set_blend(platform::BlendMode::normal);
    r.set_alpha(uiAlpha);
  }
  r.set_alpha(backalpha);
}

}  // namespace ui
