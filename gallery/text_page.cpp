// Text entry: edit boxes (empty, filled, masked, disabled, overflowing, asking by dialog) that
// bring up the on-screen keyboard, text boxes that ask through the platform's dialogs, and
// labels with their background, outline rings, shadows, wrapping and line breaks.
#include <string>

#include "gallery/exhibit.h"
#include "gallery/gallery_pages.h"
#include "ui/text/ui_editbox.h"
#include "ui/text/ui_keyboard.h"
#include "ui/text/ui_label.h"
#include "ui/text/ui_textbox.h"

namespace gallery {
namespace {

constexpr double kFieldLeft = 200, kFieldWidth = kScreenWidth - kFieldLeft - kMargin,
                 kFieldHeight = 48;

ui::ui_editbox* field(platform::Scene& s, int order, const std::string& name,
                      const std::string& caption_text, const std::string& label,
                      const std::string& text) {
  const double y = 140 + (order - 1) * 80;
  auto* e =
      exhibit<ui::ui_editbox>(s, kFieldLeft, y, kFieldWidth, kFieldHeight, name, caption_text);
  e->uiTextLabel = label;
  e->uiTextValue = text;
  e->uiTabOrder = order;
  e->uiRadiusX = e->uiRadiusY = 10;
  // The default grey behind white text reads poorly; a darker accent keeps it legible.
  e->uiFocusColor = kFocusColour;
  return e;
}

void edit_boxes(platform::Scene& s) {
  field(s, 1, "editbox.empty", "ui_editbox · empty", "Name", "");
  field(s, 2, "editbox.enabled", "ui_editbox · with text", "City", "Lisbon");
  field(s, 3, "editbox.masked", "ui_editbox · masked", "Password", "secret")->uiPasswordChar = "*";
  field(s, 4, "editbox.disabled", "ui_editbox · disabled", "Locked", "Cannot edit")->uiEnabled = 0;
  field(s, 5, "editbox.long", "ui_editbox · longer than its box", "Note",
        "A note much longer than the box, so the window scrolls with the cursor");
  auto* asks = field(s, 6, "editbox.dialog", "ui_editbox · asks by dialog", "Age", "30");
  asks->uiInLineEditing = 0;
  asks->uiGetNumber = 1;
  // Without an owner to tell, a press opens the platform's number dialog instead.
  asks->uiEventObject = platform::noone;
}

void text_boxes(platform::Scene& s) {
  const double y = 640, w = (kScreenWidth - 2 * kMargin - 2 * kGap) / 3;
  const struct {
    const char* name;
    const char* caption;
    const char* prompt;
    const char* text;
    const char* mask;
    int number;
  } boxes[] = {{"textbox.text", "ui_textbox · text", "Your nickname?", "Tap to ask", "", 0},
               {"textbox.masked", "ui_textbox · masked", "A new PIN?", "1234", "*", 0},
               {"textbox.number", "ui_textbox · number", "How many?", "42", "", 1}};
  for (int i = 0; i < 3; ++i) {
    auto* t = exhibit<ui::ui_textbox>(s, kMargin + i * (w + kGap), y, w, kFieldHeight,
                                      boxes[i].name, boxes[i].caption);
    t->uiTextLabel = boxes[i].prompt;
    t->uiTextValue = boxes[i].text;
    t->uiPasswordChar = boxes[i].mask;
    t->uiGetNumber = boxes[i].number;
    t->uiRadiusX = t->uiRadiusY = 10;
    // Without an owner to tell, a press asks through the platform's dialog.
    t->uiEventObject = platform::noone;
  }
}

ui::ui_label* label(platform::Scene& s, double x, double y, double w, double h,
                    const std::string& name, const std::string& caption_text,
                    const std::string& text) {
  auto* l = exhibit<ui::ui_label>(s, x, y, w, h, name, caption_text);
  l->uiTextValue = text;
  l->uiTextColor = kWhite;
  l->uiFont = kFontMedium;
  return l;
}

void labels(platform::Scene& s) {
  const double left = kMargin, right = kScreenWidth / 2 + 8, w = kScreenWidth / 2 - kMargin - 8;
  label(s, left, 780, w, 56, "label.plain", "ui_label · plain", "Plain text");
  auto* boxed = label(s, right, 780, w, 56, "label.box", "ui_label · background", "On a panel");
  boxed->uiDrawBackColor = 1;
  boxed->uiBackColor = kPanelColour;
  boxed->uiAlign = 1;
  auto* rings = label(s, left, 860, w, 56, "label.outline", "ui_label · two rings", "Outlined");
  rings->uiDrawOutlines = 2;
  rings->uiBackColor2 = kFocusColour;
  auto* shadows =
      label(s, right, 860, w, 56, "label.shadow", "ui_label · three shadows", "Shadowed");
  shadows->uiDrawShadows = 3;
  shadows->uiBackColor2 = kLineColour;
  auto* wrap =
      label(s, left, 940, kScreenWidth - 2 * kMargin, 110, "label.wrap", "ui_label · wraps",
            "A longer text wraps word by word to the width of its label and the block "
            "stands centred in the label's box, however many lines it takes.");
  wrap->uiDrawBackColor = 1;
  wrap->uiBackColor = kPanelColour;
  // A label lays its text out (and breaks it at each "#") only when the text is wider than the
  // label; one that fits is centred as a single line. So one line here is too long to fit.
  auto* breaks = label(
      s, left, 1080, kScreenWidth - 2 * kMargin, 120, "label.breaks", "ui_label · \\# breaks lines",
      "Line one#line two runs on long enough to wrap, since only a text wider than "
      "its label is laid out#and \\# shows a hash");
  breaks->uiDrawBackColor = 1;
  breaks->uiBackColor = kPanelColour;
}

void keyboard(platform::Scene& s) {
  auto* k = exhibit<ui::ui_keyboard>(s, 0, kScreenHeight, kScreenWidth, 100, "keyboard", "");
  // A shorter board than the default leaves the fields above it in view on a tall screen.
  k->uiKeyboardHeight = 150;
  k->uiFont = kFontMedium;
  caption(s, kMargin, 716, kScreenWidth - 2 * kMargin,
          "ui_keyboard · slides up under a focused edit box; Enter goes to the next box");
}

}  // namespace

void text_page(platform::Scene& s, gallery_desk&) {
  edit_boxes(s);
  text_boxes(s);
  labels(s);
  keyboard(s);
}

}  // namespace gallery
