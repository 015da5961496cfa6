#include "gallery/exhibit.h"

#include "gallery/gallery_desk.h"
#include "platform/assets/asset_store.h"
#include "platform/render/renderer.h"
#include "ui/core/text_fit.h"
#include "ui/core/ui_button.h"
#include "ui/core/ui_gauge.h"
#include "ui/core/ui_image.h"
#include "ui/lists/ui_combobox.h"
#include "ui/lists/ui_slider.h"
#include "ui/text/ui_keyboard.h"
#include "ui/text/ui_label.h"

namespace gallery {

ui::ui_label* caption(platform::Scene& s, double x, double y, double w, const std::string& text) {
  ui::ui_label* l = s.create<ui::ui_label>(x, y);
  if (!l) return nullptr;
  l->uiSetWidth = w;
  l->uiSetHeight = kCaptionHeight - 2;
  l->apply_requested_size();
  // One line, ended with "…" when it runs past its box, rather than a second line cut off.
  platform::Renderer& r = s.renderer();
  const int was = r.font();
  r.set_font(kFontSmall);
  l->uiTextValue = ui::clamp_lines(r, text, w, 1);
  r.set_font(was);
  l->uiFont = kFontSmall;
  l->uiTextColor = kCaptionColour;
  l->uiControlName = "caption";
  return l;
}

std::string fitted_with_ellipsis(platform::Scene& s, int font, const std::string& text,
                                 double width) {
  platform::Renderer& r = s.renderer();
  const int was = r.font();
  r.set_font(font);
  std::string fitted = ui::clamp_lines(r, text, width - r.text_width("X"), 1);
  r.set_font(was);
  return fitted;
}

namespace {

void dark_look(ui::ui_defaults& c) {
  if (dynamic_cast<ui::ui_image*>(&c)) return;  // an image keeps its own colours
  if (auto* b = dynamic_cast<ui::PushButtonBase*>(&c)) {
    b->uiBackColor = kButtonColour;
    b->uiBackColor2 = kPanelEdge;
    b->uiDownColor = kFocusColour;
    b->uiShadowColor = kBlack;
    b->uiTextColor = kWhite;
  } else if (auto* gauge = dynamic_cast<ui::ui_gauge*>(&c)) {
    // The three bands in the app's muted tones rather than pure green, yellow and red.
    gauge->uiBarColor = rgb(76, 175, 80);
    gauge->uiBarColor2 = rgb(240, 196, 48);
    gauge->uiBarColor3 = rgb(229, 72, 64);
  } else if (auto* slider = dynamic_cast<ui::ui_slider*>(&c)) {
    slider->uiBackColor = slider->uiBackColor2 = kLineColour;
    slider->uiBorderColor = kLineColour;
    slider->uiHiliteColor = kWhite;
    slider->uiHiliteColor2 = kAccent;
  } else if (auto* combo = dynamic_cast<ui::ui_combobox*>(&c)) {
    combo->uiBackColor = kPanelColour;
    combo->uiTextColor = kWhite;
    combo->uiHiliteColor = kAccent;
  } else if (auto* keyboard = dynamic_cast<ui::ui_keyboard*>(&c)) {
    keyboard->uiBackColor = kPanelEdge;
    keyboard->uiBackColor2 = kPageColour;
    keyboard->uiKeyBackColor = keyboard->uiKeyBackColor2 = kButtonColour;
    keyboard->uiKeyTextColor = kWhite;
    keyboard->uiKeyDownColor = kFocusColour;
    keyboard->uiSKeyBackColor = keyboard->uiSKeyBackColor2 = kPanelColour;
    keyboard->uiSKeyTextColor = kAccent;
    keyboard->uiSKeyDownColor = kFocusColour;
  }
}

}  // namespace

void dress(ui::ui_defaults& c, double w, double h, const std::string& name) {
  dark_look(c);
  c.uiSetWidth = w;
  c.uiSetHeight = h;
  c.apply_requested_size();
  c.uiControlName = name;
  c.uiEventObject = platform::kind_of<gallery_desk>();
  c.uiEventNum = 0;
  c.uiClickSound = c.scene().assets().sound_number("snd_click");
}

}  // namespace gallery
