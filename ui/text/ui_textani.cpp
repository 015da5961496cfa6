#include "ui/text/ui_textani.h"

#include <algorithm>
#include <cmath>

#include "platform/assets/asset_store.h"
#include "platform/render/renderer.h"
#include "platform/scene/scene.h"
#include "ui/core/control_text.h"

namespace ui {

namespace {

constexpr double pi = 3.14159265358979323846;

// The text split into letters (UTF-8 characters).
std::vector<std::string> split_letters(const std::string& text) {
  std::vector<std::string> out;
  for (size_t i = 0; i < text.size();) {
    size_t n = 1;
    const unsigned char c = static_cast<unsigned char>(text[i]);
    if (c >= 0xF0)
      n = 4;
    else if (c >= 0xE0)
      n = 3;
    else if (c >= 0xC0)
      n = 2;
    out.push_back(text.substr(i, n));
    i += n;
  }
  return out;
}

// A letter as the text drawer must see it: a lone "#" would be taken for a line break.
std::string drawable(const std::string& letter) { return letter == "#" ? "\\#" : letter; }

}  // namespace

void ui_textani::on_create() {
  ui_defaults::on_create();
  uiAlign = 1;
  uiAlignV = 1;
  CurFading = 1;
}

void ui_textani::on_user(int n, InstanceId other) {
  if (n == 0) {
    start();
    return;
  }
  ui_defaults::on_user(n, other);
}

void ui_textani::on_step() {
  CurAniCounter += 1;
  if (uiAnimated == 1) {
    uiAnimated = 0;
    start();
  }
  if (CurInMotion == 1 && motion.running()) {
    const bool at_end = motion.step();
    const platform::PathPoint p = motion.point();
    x = p.x;
    y = p.y;
    if (at_end) path_end();
  }
}

void ui_textani::start() {
  CurDispText = uiTextValue;
  CurStartIndex = 1;
  CurTypeIndex = 1;

  const platform::PathAsset* path = uiPath >= 0 ? scene().assets().path(uiPath) : nullptr;
  if (path) {
    motion.start(*path, uiPathSpeed, uiPathAbsolute == 1, start_x, start_y);
    if (uiPathSpeed == 0) motion.position = 0.0005;
    CurInMotion = 1;
  } else {
    motion.stop();
    CurInMotion = 0;
  }

  const std::vector<std::string> split = split_letters(CurDispText);
  const size_t n = split.size() + 1;
  uiCArray.assign(1, "");
  uiCArray.insert(uiCArray.end(), split.begin(), split.end());
  uiCArrayXpos.assign(n, 0);
  uiCArrayYpos.assign(n, 0);
  uiCArrayRot.assign(n, 0);
  uiCArrayZoom.assign(n, uiXscale);
  uiCArrayAlpha.assign(n, uiAlpha);
  uiCArrayColor.assign(n, uiTextColor);

  CurCanDraw = 1;
  CurAnimated = (uiWobble != 0 || uiPulse != 0 || uiFading != 0) ? 1 : 0;
}

void ui_textani::path_end() {
  if (CurStartIndex <= letters()) {
    motion.position = 0.005;
    // Running backwards, the text vanishes into the path's start one letter per arrival.
    if (uiPathSpeed < 0) CurStartIndex += 1;
  } else {
    motion.position = 0;
    CurInMotion = 0;
    motion.stop();
  }
}

int ui_textani::type_interval() const {
  // A speed above the frame rate would make the interval 0 frames: it is held at the rate.
  const int rate = std::max(1, scene().frame_rate());
  const int speed = std::clamp(uiTypeSpeed, 1, rate);
  return rate / speed;
}

void ui_textani::place_on_path() {
  platform::Renderer& r = scene().renderer();
  const platform::PathSampler& path = motion.path();
  const double length = path.length();
  double p = motion.position + uiPathSpeed / 10000;
  for (int i = CurStartIndex; i <= letters(); ++i) {
    const platform::PathPoint here = path.at(p);
    uiCArrayXpos[i] = here.x;
    uiCArrayYpos[i] = here.y;
    if (length > 0) p += r.text_width(drawable(uiCArray[i])) * uiCArrayZoom[i] / length;
    const platform::PathPoint next = path.at(p);
    // Degrees counterclockwise on a screen whose y grows downward.
    if (next.x != here.x || next.y != here.y)
      uiCArrayRot[i] = std::atan2(here.y - next.y, next.x - here.x) * 180 / pi;
  }
}

void ui_textani::place_in_row() {
  platform::Renderer& r = scene().renderer();
  const double w = width(), h = height();
  const double row = r.text_width(CurDispText) * uiYscale;
  const double m = std::trunc((h - r.text_height(CurDispText) * uiYscale) / 2);
  double rx = x;
  if (uiAlignAni == 0) rx = x + 5;
  if (uiAlignAni == 1) rx = x + (w - row) / 2;
  if (uiAlignAni == 2) rx = x + w - row - 8;
  for (int i = CurStartIndex; i <= letters(); ++i) {
    uiCArrayXpos[i] = rx;
    uiCArrayYpos[i] = y + m;
    rx += std::ceil(r.text_width(drawable(uiCArray[i])) * uiCArrayZoom[i]);
  }
}

void ui_textani::apply_pattern() {
  const int n = letters();
  if (uiTextEffect == 3) {
    // Every counter value leaves 0 by an interval of one frame, never 1: at that speed a letter
    // comes every frame.
    const int interval = type_interval();
    if (interval <= 1 || CurAniCounter % interval == 1) CurTypeIndex += 1;
    for (int i = 1; i <= n; ++i) uiCArrayAlpha[i] = i >= CurTypeIndex ? 0 : 1;
    return;
  }
  if (uiTextEffect < 0 || uiTextEffect > 2) return;
  bool plus = true;
  for (int i = 1; i <= n; ++i) {
    if (uiTextEffect == 1) plus = i % 2 == 1;
    if (uiTextEffect == 2 && uiCArray[i] == " ") plus = !plus;
    if (uiWobble != 0) {
      if (uiTextEffect == 0)
        uiCArrayRot[i] += CurWobble;
      else
        uiCArrayRot[i] = plus ? CurWobble : -CurWobble;
    }
    if (uiFading != 0) {
      // Alternate letters fade against each other; alternate words fade alike.
      uiCArrayAlpha[i] = uiTextEffect == 1 && !plus ? 1 + (uiFading - CurFading) : CurFading;
    }
    if (uiPulse != 0) uiCArrayZoom[i] = uiTextEffect == 0 || plus ? CurPulse : 1 + (1 - CurPulse);
  }
}

void ui_textani::on_draw() {
  ui_defaults::on_draw();
  if (uiZoomFactor == 0.1 || uiVisible == 0) return;
  platform::Renderer& r = scene().renderer();
  r.set_font(uiFont);
  r.set_halign(halign_of(uiAlign));
  r.set_valign(valign_of(uiAlignV));
  const int n = letters();
  if (n <= 0 || CurCanDraw == 0) return;
  // An owner may have resized an array; every letter still needs all its entries.
  const size_t size = uiCArray.size();
  uiCArrayXpos.resize(size, 0);
  uiCArrayYpos.resize(size, 0);
  uiCArrayRot.resize(size, 0);
  uiCArrayZoom.resize(size, uiXscale);
  uiCArrayAlpha.resize(size, uiAlpha);
  uiCArrayColor.resize(size, uiTextColor);

  if (CurAnimated == 1) {
    // Each value overshoots its bound by up to one step before it turns.
    if (uiWobble != 0) {
      CurWobble += uiWobbleSpeed;
      if (CurWobble > uiWobble || CurWobble < -uiWobble) uiWobbleSpeed = -uiWobbleSpeed;
    }
    if (uiPulse != 0) {
      CurPulse += uiPulseSpeed;
      if (CurPulse > 1 + uiPulse || CurPulse < 1 - uiPulse) uiPulseSpeed = -uiPulseSpeed;
    }
    if (uiFading != 0) {
      CurFading += uiFadingSpeed;
      if (CurFading > 1 || CurFading < 1 - uiFading) uiFadingSpeed = -uiFadingSpeed;
    }
  }

  if (CurInMotion == 1)
    place_on_path();
  else
    place_in_row();
  apply_pattern();

  for (int i = CurStartIndex; i <= n; ++i) {
    if (uiFadeOut == 1) uiCArrayAlpha[i] = uiAlpha;
    const int c = uiCArrayColor[i];
    r.draw_text_full(uiCArrayXpos[i], uiCArrayYpos[i], drawable(uiCArray[i]), -1, -1,
                     uiCArrayZoom[i], uiCArrayZoom[i], uiCArrayRot[i], c, c, c, c,
                     uiCArrayAlpha[i]);
  }
}

}  // namespace ui
