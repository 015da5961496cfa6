// Buttons and images: the push button and the animated button in every state that changes their
// look, the image, the panel with its children, the gauge in its three bands, the swipe detector.
#include "gallery/exhibit.h"
#include "gallery/gallery_desk.h"
#include "gallery/gallery_pages.h"
#include "platform/assets/asset_store.h"
#include "ui/core/ui_button.h"
#include "ui/core/ui_button_ani.h"
#include "ui/core/ui_gauge.h"
#include "ui/core/ui_image.h"
#include "ui/core/ui_panel.h"
#include "ui/text/ui_label.h"

namespace gallery {
namespace {

template <class T>
T* button(platform::Scene& s, int col, double y, const std::string& name, const std::string& text,
          const std::string& caption_text) {
  T* b = exhibit<T>(s, column(col), y, kColumnWidth, kButtonHeight, name, caption_text);
  b->uiTextValue = text;
  b->uiShadowColor = kBlack;
  return b;
}

void push_buttons(platform::Scene& s) {
  double y = 130;
  button<ui::ui_button>(s, 0, y, "button.enabled", "OK", "ui_button · enabled");
  button<ui::ui_button>(s, 1, y, "button.disabled", "OK", "ui_button · disabled")->uiEnabled = 0;
  button<ui::ui_button>(s, 2, y, "button.pressed", "HELD", "ui_button · pressed")->drawpress = 1;
  auto* toggle =
      button<ui::ui_button>(s, 3, y, "button.toggle", "TOGGLE", "ui_button · toggle, on");
  toggle->uiIsToggle = 1;
  toggle->uiButtonState = 1;

  y += 100;
  const char* radio[] = {"ONE", "TWO", "THREE"};
  for (int i = 0; i < 3; ++i) {
    auto* b = button<ui::ui_button>(s, i, y, std::string("button.radio.") + radio[i], radio[i],
                                    "ui_button · radio");
    b->uiButtonGroup = 7;
    b->uiButtonState = i == 1 ? 1 : 0;
  }
  button<ui::ui_button>(s, 3, y, "button.flash", "FLASH", "ui_button · flash")->uiPressFlash = 1;

  y += 100;
  button<ui::ui_button>(s, 0, y, "button.locked", "LOCKED", "ui_button · locked")->uiButtonLocked =
      1;
  auto* outline =
      button<ui::ui_button>(s, 1, y, "button.outline", "OUTLINE", "ui_button · outline");
  outline->uiDrawOutline = 1;
  outline->uiBackColor = kCaptionColour;
  auto* long_text = button<ui::ui_button>(s, 2, y, "button.long", "", "ui_button · long text");
  // The button cuts what does not fit; the gallery ends the cut with "…" as the app does.
  long_text->uiTextValue =
      fitted_with_ellipsis(s, long_text->uiFont, "A CAPTION FAR TOO LONG TO FIT", kColumnWidth);
  auto* image = button<ui::ui_button>(s, 3, y, "button.image", "", "ui_button · image");
  image->uiButtonSprite = s.assets().image_number("sp_button_config");
  image->uiSpriteScale = 0.5;
}

void animated_buttons(platform::Scene& s) {
  double y = 430;
  const char* hovers[] = {"TINT", "SHRINK", "GLOW"};
  for (int mode = 1; mode <= 3; ++mode) {
    auto* b = button<ui::ui_button_ani>(s, mode - 1, y, "button_ani.hover" + std::to_string(mode),
                                        hovers[mode - 1],
                                        "ui_button_ani · hover " + std::to_string(mode));
    b->uiHoverMode = mode;
    b->uiButtonSprite = kIcons;
    b->uiSpriteIndex = kArrowIcon;
    b->uiSpriteAlign = 2;
  }
  auto* key =
      button<ui::ui_button_ani>(s, 3, y, "button_ani.keycap", "K", "ui_button_ani · keycap");
  key->uiTouchKey = 1;
  key->uiBackScale = 0.85;
  // Its cap rises over the row above while pressed: in front of that row and its captions.
  key->depth = -1;

  y += 100;
  button<ui::ui_button_ani>(s, 0, y, "button_ani.enabled", "PLAY", "ui_button_ani · enabled");
  button<ui::ui_button_ani>(s, 1, y, "button_ani.disabled", "PLAY", "ui_button_ani · disabled")
      ->uiEnabled = 0;
  auto* swap =
      button<ui::ui_button_ani>(s, 2, y, "button_ani.downimage", "", "ui_button_ani · swap");
  swap->uiButtonSprite = swap->uiButtonSpriteDown = kIcons;
  swap->uiSpriteIndex = kEmptyBoxIcon;
  swap->uiSpriteIndexDown = kCheckedBoxIcon;
  auto* toggle =
      button<ui::ui_button_ani>(s, 3, y, "button_ani.toggle", "ON", "ui_button_ani · on");
  toggle->uiIsToggle = 1;
  toggle->uiButtonState = 1;
}

void images_and_panel(platform::Scene& s, gallery_desk& desk) {
  const double y = 640, h = 150;
  const int art = s.assets().image_number("sp_no_codes");
  auto* image = exhibit<ui::ui_image>(s, column(0), y, kColumnWidth, h, "image.enabled",
                                      "ui_image · enabled");
  image->uiSprite = art;
  auto* dim = exhibit<ui::ui_image>(s, column(1), y, kColumnWidth, h, "image.disabled",
                                    "ui_image · disabled");
  dim->uiSprite = art;
  dim->uiEnabled = 0;

  auto* panel = exhibit<ui::ui_panel>(s, column(2), y, 2 * kColumnWidth + 16, h, "panel",
                                      "ui_panel · holds two buttons", 10);
  panel->uiBackColor = kPanelColour;
  panel->uiBackColor2 = kPanelEdge;
  const double inner = (panel->width() - 3 * 16) / 2;
  ui::ui_button* child[2];
  const char* texts[] = {"CHILD", "MODAL"};
  for (int i = 0; i < 2; ++i) {
    const double cx = panel->x + 16 + i * (inner + 16);
    child[i] = exhibit<ui::ui_button>(s, cx, y + 60, inner, kButtonHeight,
                                      std::string("panel.") + (i ? "modal" : "child"), "");
    child[i]->uiTextValue = texts[i];
    child[i]->uiShadowColor = kBlack;
    child[i]->uiAnchor = panel->id;
    // The caption belongs to the panel too, so that it dims with it.
    caption(s, cx, y + 60 - kCaptionHeight, inner, "ui_button")->uiAnchor = panel->id;
  }
  // The modal switch sits inside the panel, since everything outside stops taking the pointer.
  child[1]->uiIsToggle = 1;
  desk.on("panel.modal", [&s, id = panel->id](platform::Instance& from) {
    if (auto* p = s.find_as<ui::ui_panel>(id))
      p->uiSetModal = static_cast<ui::ui_button&>(from).uiButtonState;
  });
  auto* off =
      button<ui::ui_button>(s, 2, y + h + 40, "panel.switch", "PANEL OFF", "ui_button · panel off");
  off->uiIsToggle = 1;
  desk.on("panel.switch", [&s, id = panel->id](platform::Instance& from) {
    if (auto* p = s.find_as<ui::ui_panel>(id))
      p->uiEnabled = static_cast<ui::ui_button&>(from).uiButtonState ? 0 : 1;
  });
}

void gauges(platform::Scene& s, gallery_desk& desk) {
  const double y = 930, h = 32;
  const struct {
    const char* name;
    double value;
    const char* caption;
  } bands[] = {{"gauge.high", 80, "ui_gauge · 80, green"},
               {"gauge.middle", 25, "ui_gauge · 25, yellow"},
               {"gauge.low", 6, "ui_gauge · 6, red, blinks"}};
  for (int i = 0; i < 3; ++i) {
    auto* g =
        exhibit<ui::ui_gauge>(s, column(i), y, kColumnWidth, h, bands[i].name, bands[i].caption);
    g->uiSetValue = bands[i].value;
    g->uiBackColor = kPanelColour;
    g->uiBorderColor = kCaptionColour;
  }
  auto* bar = exhibit<ui::ui_gauge>(s, column(3), y, kColumnWidth, h, "gauge.image",
                                    "ui_gauge · bar image");
  bar->uiBarSprite = s.assets().image_number("sp_ui_gauge_bar");
  bar->uiSetValue = 60;
  bar->uiBackColor = kPanelColour;
  auto* dimmed = exhibit<ui::ui_gauge>(s, column(0), y + 80, kColumnWidth, h, "gauge.dimmed",
                                       "ui_gauge · disabled");
  dimmed->uiBarSprite = bar->uiBarSprite;
  dimmed->uiSetValue = 60;
  dimmed->uiBackColor = kPanelColour;
  dimmed->uiEnabled = 0;
  button<ui::ui_button>(s, 3, y + 80, "gauge.run", "LEVEL", "ui_button · runs gauge");
  desk.on("gauge.run", [&s, id = bar->id](platform::Instance&) {
    auto* g = s.find_as<ui::ui_gauge>(id);
    if (!g) return;
    const double next[] = {60, 25, 6, 100};
    for (int i = 0; i < 4; ++i)
      if (g->uiValue == next[i]) {
        g->uiSetValue = next[(i + 1) % 4];
        break;
      }
  });
}

}  // namespace

void buttons_page(platform::Scene& s, gallery_desk& desk) {
  push_buttons(s);
  animated_buttons(s);
  images_and_panel(s, desk);
  gauges(s, desk);
  caption(s, kMargin, 1130, kScreenWidth - 2 * kMargin,
          "ui_swipe · swipe sideways over empty space to turn the page");
}

}  // namespace gallery
