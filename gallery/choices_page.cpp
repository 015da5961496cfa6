// Choices: combo boxes (one with 60 choices near the bottom of the screen, which opens upward),
// check boxes, single and multiple check groups, and sliders.
#include <string>
#include <vector>

#include "gallery/exhibit.h"
#include "gallery/gallery_pages.h"
#include "platform/assets/asset_store.h"
#include "ui/lists/ui_checkbox.h"
#include "ui/lists/ui_checkgroup.h"
#include "ui/lists/ui_combobox.h"
#include "ui/lists/ui_slider.h"
#include "ui/text/ui_label.h"

namespace gallery {
namespace {

const std::vector<std::string> kColours = {"Red",  "Orange", "Yellow", "Green", "Teal",  "Blue",
                                           "Navy", "Violet", "Pink",   "Brown", "Black", "White"};

ui::ui_combobox* combo(platform::Scene& s, double x, double y, const std::string& name,
                       const std::string& caption_text, std::vector<std::string> items) {
  auto* c = exhibit<ui::ui_combobox>(s, x, y, kWidth, 52, name, caption_text);
  c->items = std::move(items);
  c->uiFont = kFontMedium;
  return c;
}

void combos(platform::Scene& s) {
  auto* open = combo(s, kLeft, 140, "combobox.enabled", "ui_combobox · 12 choices", kColours);
  open->uiTextValue = "Choose a colour";
  auto* off = combo(s, kRight, 140, "combobox.disabled", "ui_combobox · disabled", kColours);
  off->uiTextValue = "Choose a colour";
  off->uiEnabled = 0;

  std::vector<std::string> sixty;
  for (int i = 1; i <= 60; ++i) sixty.push_back("Choice " + std::to_string(i));
  auto* many = combo(s, kLeft, 1140, "combobox.sixty", "ui_combobox · 60, near bottom", sixty);
  many->uiTextValue = "Choice 1";
  auto* up = combo(s, kRight, 1140, "combobox.upward", "ui_combobox · opens upward", kColours);
  up->uiTextValue = "Red";
}

ui::ui_checkbox* check(platform::Scene& s, double x, double y, const std::string& name,
                       const std::string& caption_text, const std::string& text) {
  auto* c = exhibit<ui::ui_checkbox>(s, x, y, kWidth, 44, name, caption_text);
  c->uiTextValue = text;
  c->uiTextColor = kWhite;
  c->uiFont = kFontMedium;
  return c;
}

void check_boxes(platform::Scene& s) {
  check(s, kLeft, 250, "checkbox.enabled", "ui_checkbox · unchecked", "Remember me");
  check(s, kRight, 250, "checkbox.checked", "ui_checkbox · checked", "Send news")->checked = 1;
  check(s, kLeft, 330, "checkbox.disabled", "ui_checkbox · disabled", "Remember me")->uiEnabled = 0;
  // The check box cuts what does not fit beside its box; the gallery ends the cut with "…".
  auto* long_text = check(s, kRight, 330, "checkbox.long", "ui_checkbox · long text", "");
  constexpr double kBoxRoom = 40;
  long_text->uiTextValue = fitted_with_ellipsis(
      s, long_text->uiFont, "A label much too long for its box", kWidth - kBoxRoom);
}

ui::ui_checkgroup* group(platform::Scene& s, double x, const std::string& name,
                         const std::string& caption_text, const std::string& title) {
  // The title stands in a band above the group, so the caption goes above the band.
  const double y = 470, band = 30;
  auto* g = exhibit<ui::ui_checkgroup>(s, x, y, kWidth, 200, name, "");
  caption(s, x, y - band - kCaptionHeight, kWidth + kGap, caption_text);
  g->uiTextLabel = title;
  g->uiBackColor = kPanelColour;
  g->uiTextColor = kWhite;
  g->uiBorderColor = kWhite;
  g->uiBorderBackColor = kLineColour;
  g->uiFont = kFontMedium;
  return g;
}

void check_groups(platform::Scene& s) {
  auto* size = group(s, kLeft, "checkgroup.single", "ui_checkgroup · one of", "Size");
  size->items = {"Small", "Medium", "Large", "Huge"};
  size->itemindex = 1;
  auto* toppings = group(s, kRight, "checkgroup.multi", "ui_checkgroup · any of", "Toppings");
  toppings->items = {"Cheese", "Olives", "Basil", "Chili"};
  toppings->uiMultiSelect = 1;
  toppings->itemschecked = {1, 0, 1, 0};
}

ui::ui_slider* slider(platform::Scene& s, double x, double y, const std::string& name,
                      const std::string& caption_text) {
  auto* slider = exhibit<ui::ui_slider>(s, x, y, kWidth - 70, 44, name, caption_text);
  // The knob's radius comes from the height at creation; the slider was sized since.
  slider->uiSelectSize = slider->height() / 2;
  slider->select_ypos = slider->height() / 2;
  return slider;
}

// A label beside a slider shows its value: the slider writes it there itself.
void value_label(platform::Scene& s, ui::ui_slider& of) {
  auto* l = s.create<ui::ui_label>(of.x + of.width() + 8, of.y);
  l->uiSetWidth = 60;
  l->uiSetHeight = of.height();
  l->apply_requested_size();
  l->uiFont = kFontMedium;
  l->uiTextColor = kWhite;
  l->uiControlName = "slider.value";
  of.uiUpdateLabel = l->id;
}

void sliders(platform::Scene& s) {
  auto* plain = slider(s, kLeft, 760, "slider.enabled", "ui_slider · steps of 5");
  value_label(s, *plain);
  auto* knob = slider(s, kRight, 760, "slider.knob", "ui_slider · image knob");
  knob->uiSlideSprite = s.assets().image_number("sp_ui_knob");
  knob->uiInterval = 1;
  knob->uiValue = 20;
  value_label(s, *knob);
  auto* off = slider(s, kLeft, 850, "slider.disabled", "ui_slider · disabled");
  off->uiEnabled = 0;
  value_label(s, *off);
  auto* wide = slider(s, kRight, 850, "slider.range", "ui_slider · 0 to 10");
  wide->uiMin = 0;
  wide->uiMax = 10;
  wide->uiInterval = 1;
  wide->uiValue = 3;
  value_label(s, *wide);
}

}  // namespace

void choices_page(platform::Scene& s, gallery_desk&) {
  combos(s);
  check_boxes(s);
  check_groups(s);
  sliders(s);
}

}  // namespace gallery
