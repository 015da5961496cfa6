// Motion: every kind of ease on animated buttons (move, pulse, wobble, fading, sparkle, glow,
// pop up and down, the hover scale), a label that pulses and wobbles, a few easing curves side
// by side, and animated text in its four patterns and along a path.
#include <string>

#include "gallery/curve_plot.h"
#include "gallery/exhibit.h"
#include "gallery/gallery_desk.h"
#include "gallery/gallery_pages.h"
#include "platform/assets/asset_store.h"
#include "ui/core/ui_button_ani.h"
#include "ui/text/ui_label.h"
#include "ui/text/ui_textani.h"

namespace gallery {
namespace {

ui::ui_button_ani* animated(platform::Scene& s, int col, double y, const std::string& name,
                            const std::string& text, const std::string& caption_text) {
  auto* b = exhibit<ui::ui_button_ani>(s, column(col), y, kColumnWidth, kButtonHeight, name,
                                       caption_text);
  b->uiTextValue = text;
  b->uiShadowColor = kBlack;
  b->uiHoverMode = 0;
  return b;
}

// The looping kinds start at once and run for as long as the page is shown.
void looping_eases(platform::Scene& s) {
  double y = 140;
  auto* pulse = animated(s, 0, y, "ease.pulse", "PULSE", "ui_button_ani · pulse");
  pulse->uiPulse = 0.12;
  auto* wobble = animated(s, 1, y, "ease.wobble", "WOBBLE", "ui_button_ani · wobble");
  wobble->uiWobble = 12;
  wobble->uiButtonSprite = kIcons;
  wobble->uiSpriteIndex = kArrowIcon;
  wobble->uiSpriteAlign = 0;
  auto* fading = animated(s, 2, y, "ease.fading", "FADING", "ui_button_ani · fading");
  fading->uiFading = 0.8;
  fading->uiButtonSprite = kIcons;
  fading->uiSpriteIndex = kArrowIcon;
  fading->uiSpriteAlign = 0;
  auto* sparkle = animated(s, 3, y, "ease.sparkle", "SPARKLE", "ui_button_ani · sparkle");
  sparkle->uiSparkle = 10;
  for (ui::ui_button_ani* b : {pulse, wobble, fading, sparkle}) b->uiAnimated = 1;

  y += 100;
  auto* glow = animated(s, 0, y, "ease.glow", "GLOW", "ui_button_ani · glow");
  glow->uiGlowing = 0.8;
  glow->uiAnimated = 1;
  auto* hover = animated(s, 1, y, "ease.hover", "HOVER ME", "ui_button_ani · hover");
  hover->uiHoverMode = 2;
  hover->uiHoverInfo = 0.85;
}

void triggered_eases(platform::Scene& s, gallery_desk& desk) {
  auto* popped = animated(s, 2, 240, "ease.popped", "POPPED", "ui_button_ani · pop");
  animated(s, 3, 240, "ease.pop", "POP", "ui_button_ani · pops it");
  desk.on("ease.pop", [&s, id = popped->id](platform::Instance&) {
    auto* b = s.find_as<ui::ui_button_ani>(id);
    if (!b) return;
    if (b->uiVisible)
      b->uiPopDown = 1;
    else
      b->uiPopUp = 1;
  });

  // A move runs to the target and stops; each tap sends the button to the other end.
  auto* move = animated(s, 0, 340, "ease.move", "MOVE", "ui_button_ani · move");
  const double home = move->x, away = column(2);
  desk.on("ease.move", [&s, id = move->id, home, away](platform::Instance&) {
    auto* b = s.find_as<ui::ui_button_ani>(id);
    if (!b) return;
    b->uiMoveX = b->x < (home + away) / 2 ? away : home;
    b->uiMoveY = b->y;
    b->uiAniMove = 1;
  });
}

void swinging_label(platform::Scene& s) {
  auto* l = exhibit<ui::ui_label>(s, kMargin, 440, kScreenWidth - 2 * kMargin, 60, "label.animated",
                                  "ui_label · pulse and wobble");
  l->uiTextValue = "A label rides its animators";
  l->uiTextColor = kWhite;
  l->uiFont = kFontMedium;
  l->uiAlign = 1;
  l->uiPulse = 0.1;
  l->uiWobble = 4;
  l->uiAnimated = 1;
}

void curves(platform::Scene& s) {
  const struct {
    int number;
    const char* name;
  } shown[] = {{0, "0 linear"},    {7, "7 cubic"},      {22, "22 expo out"},
               {30, "30 elastic"}, {34, "34 back out"}, {37, "37 bounce"}};
  const int n = 6;
  const double gap = 8, w = (kScreenWidth - 2 * kMargin - (n - 1) * gap) / n;
  for (int i = 0; i < n; ++i) {
    auto* p = exhibit<curve_plot>(s, kMargin + i * (w + gap), 560, w, w,
                                  "curve." + std::to_string(shown[i].number), "");
    p->curve = shown[i].number;
    caption(s, p->x, p->y - kCaptionHeight, w + gap, shown[i].name);
  }
}

ui::ui_textani* text(platform::Scene& s, double y, const std::string& name,
                     const std::string& caption_text, const std::string& value, int effect) {
  auto* t =
      exhibit<ui::ui_textani>(s, kMargin, y, kScreenWidth - 2 * kMargin, 56, name, caption_text);
  t->uiTextValue = value;
  t->uiTextEffect = effect;
  t->uiTextColor = kWhite;
  t->uiFont = kFontMedium;
  // Each letter stands at the left edge of its cell; centred on that edge they would crowd.
  t->uiAlign = 0;
  t->uiAnimated = 1;
  return t;
}

void animated_texts(platform::Scene& s, gallery_desk& desk) {
  auto* alike =
      text(s, 740, "textani.alike", "ui_textani · every letter alike", "Every letter breathes", 0);
  alike->uiPulse = 0.25;
  alike->uiPulseSpeed = 0.02;
  alike->uiFading = 0.4;  // at its faintest still legible
  auto* letters =
      text(s, 820, "textani.letters", "ui_textani · alternate letters", "Alternate letters", 1);
  letters->uiWobble = 15;
  letters->uiPulse = 0.2;
  auto* words =
      text(s, 900, "textani.words", "ui_textani · alternate words", "Words take turns here", 2);
  words->uiWobble = 10;
  words->uiPulse = 0.15;
  auto* typed =
      text(s, 980, "textani.typed", "ui_textani · typewriter", "Typed one letter at a time", 3);
  typed->uiTypeSpeed = 10;
  auto* path = text(s, 1060, "textani.path", "ui_textani · along a path", "Riding the wave", 0);
  // Letters ride the path at its own coordinates: this path is drawn where the page wants it.
  path->uiPath = s.assets().path_number("pth_gallery_wave");
  path->uiPathAbsolute = 1;
  path->uiPathSpeed = 3;

  animated(s, 3, 340, "textani.again", "AGAIN", "ui_button_ani · replay");
  desk.on("textani.again", [&s](platform::Instance&) {
    for (ui::ui_textani* t : s.all<ui::ui_textani>()) t->uiAnimated = 1;
  });
}

}  // namespace

void motion_page(platform::Scene& s, gallery_desk& desk) {
  looping_eases(s);
  triggered_eases(s, desk);
  swinging_label(s);
  curves(s);
  animated_texts(s, desk);
}

}  // namespace gallery
