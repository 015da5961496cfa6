// Pop-ups: the modal dialog with two fields and a check box, a speech bubble in each quadrant
// around one point, and a score label that counts to each new target.
#include <string>

#include "gallery/exhibit.h"
#include "gallery/gallery_desk.h"
#include "gallery/gallery_pages.h"
#include "gallery/modal_hush.h"
#include "ui/core/ui_button.h"
#include "ui/core/ui_button_ani.h"
#include "ui/lists/ui_checkbox.h"
#include "ui/lists/ui_label_score.h"
#include "ui/text/ui_bubble.h"
#include "ui/text/ui_dialog.h"
#include "ui/text/ui_editbox.h"
#include "ui/text/ui_keyboard.h"
#include "ui/text/ui_label.h"

namespace gallery {
namespace {

ui::ui_button* button(platform::Scene& s, int col, double y, const std::string& name,
                      const std::string& text, const std::string& caption_text) {
  auto* b =
      exhibit<ui::ui_button>(s, column(col), y, kColumnWidth, kButtonHeight, name, caption_text);
  b->uiTextValue = text;
  b->uiShadowColor = kBlack;
  return b;
}

template <class T>
T* part(platform::Scene& s, platform::InstanceId id) {
  return s.find_as<T>(id);
}

void dialog(platform::Scene& s, gallery_desk& desk) {
  auto* d = exhibit<ui::ui_dialog>(s, 104, 400, 560, 320, "dialog", "");
  d->uiDialogWidth = 560;
  // In the gallery's colours: the default teal title and green check box text read poorly on
  // the default blue body.
  d->uiBackColor = kPanelColour;
  d->uiBackColor2 = kPanelEdge;
  d->uiShadowColor = kBlack;
  auto* title = part<ui::ui_label>(s, d->uiTitle);
  title->uiTextValue = "Sign in";
  title->uiTextColor = kAccent;
  title->uiFont = kFontMedium;
  title->uiBackColor2 = kBlack;
  auto* subtitle = part<ui::ui_label>(s, d->uiSubTitle);
  subtitle->uiTextValue = "A dialog with two fields and a check box";
  subtitle->uiBackColor2 = kBlack;
  auto* email = part<ui::ui_editbox>(s, d->uiEditBox1);
  auto* password = part<ui::ui_editbox>(s, d->uiEditBox2);
  email->uiTextLabel = "E-mail";
  password->uiTextLabel = "Password";
  auto* keep = part<ui::ui_checkbox>(s, d->uiCheckBox);
  keep->uiTextValue = "Keep me signed in";
  keep->uiTextColor = kWhite;
  // Names for scripts and the dump; the dialog tells its parts apart by their ids.
  email->uiControlName = "dialog.email";
  password->uiControlName = "dialog.password";
  keep->uiControlName = "dialog.keep";
  for (ui::ui_editbox* field : {email, password}) field->uiFocusColor = kFocusColour;
  part<ui::ui_button_ani>(s, d->uiButtons1)->uiTextValue = "OK";
  part<ui::ui_button_ani>(s, d->uiButtons2)->uiTextValue = "CANCEL";
  // Its buttons in the app's look: the accent for the answer that goes on, slate for the other.
  for (platform::InstanceId id : {d->uiButtons1, d->uiButtons2}) {
    auto* b = part<ui::ui_button_ani>(s, id);
    b->uiBackColor = b->uiBackColor2 = id == d->uiButtons1 ? kFocusColour : kButtonColour;
    b->uiDownColor = id == d->uiButtons1 ? kAccent : kFocusColour;
    b->uiTextColor = kWhite;
    b->uiShadowColor = kBlack;
  }
  button(s, 0, 140, "dialog.open", "DIALOG", "ui_dialog · modal");
  desk.on("dialog.open", [&s, id = d->id](platform::Instance&) {
    if (auto* dlg = s.find_as<ui::ui_dialog>(id)) dlg->uiShowDialog = 1;
  });
}

// Four bubbles open from one point, one towards each quadrant. They stay until tapped: the upper
// two fade away, the lower two shrink away.
void bubbles(platform::Scene& s) {
  const double ax = kScreenWidth / 2, ay = 520, w = 300, h = 96;
  const char* texts[] = {
      "ui_bubble · above right, tap to close", "ui_bubble · below right, tap to close",
      "ui_bubble · below left, tap to close", "ui_bubble · above left, tap to close"};
  for (int q = 0; q < 4; ++q) {
    auto* b = exhibit<ui::ui_bubble>(s, ax, ay, w, h, "bubble." + std::to_string(q), "");
    b->uiBubbleWidth = w;
    b->uiBubblePos = q;
    b->uiAutoDestroy = 0;
    b->uiFadeOnKill = q < 2 ? 1 : 0;
    b->uiFont = kFontMedium;
    b->uiTextValue = texts[q];
    b->uiRadiusX = b->uiRadiusY = 14;
    // A light card with a dark shadow, like the app's code cards, rather than stark white.
    b->uiBackColor = rgb(228, 230, 236);
    b->uiBackColor2 = kBlack;
  }
}

void bubbles_again(platform::Scene& s, gallery_desk& desk) {
  button(s, 1, 140, "bubbles.show", "BUBBLES", "ui_bubble · show again");
  desk.on("bubbles.show", [&s](platform::Instance&) {
    for (ui::ui_bubble* b : s.all<ui::ui_bubble>()) s.destroy(b);
    bubbles(s);
  });
}

void score(platform::Scene& s, gallery_desk& desk) {
  auto* l =
      exhibit<ui::ui_label_score>(s, kMargin, 760, kScreenWidth - 2 * kMargin, 120, "score",
                                  "ui_label_score · counts to each target, sparks while counting");
  l->uiFont = kFontLarge;
  l->uiTextColor = kWhite;
  l->uiDrawBackColor = 1;
  l->uiBackColor = kPanelColour;
  l->uiEffectAbove = 3;  // sparks
  l->uiEffectColor = kAccent;
  l->uiPulse = 0.08;
  l->uiEasePulseType = 7;
  l->uiEasePulseDur = 20;
  l->uiAnimated = 1;
  l->uiSetScore = 1000;
  const struct {
    const char* name;
    const char* text;
    double step;
  } steps[] = {
      {"score.add", "+ 250", 250}, {"score.take", "- 100", -100}, {"score.zero", "ZERO", 0}};
  for (int i = 0; i < 3; ++i) {
    button(s, i, 920, steps[i].name, steps[i].text, "ui_button · score");
    desk.on(steps[i].name, [&s, id = l->id, step = steps[i].step](platform::Instance&) {
      auto* target = s.find_as<ui::ui_label_score>(id);
      if (!target) return;
      target->uiSetScore = step == 0 ? 0 : std::max(0.0, target->lsvalue + step);
    });
  }
}

void keyboard(platform::Scene& s) {
  auto* k = exhibit<ui::ui_keyboard>(s, 0, kScreenHeight, kScreenWidth, 100, "keyboard", "");
  k->uiKeyboardHeight = 150;
  k->uiFont = kFontMedium;
}

}  // namespace

void popups_page(platform::Scene& s, gallery_desk& desk) {
  dialog(s, desk);
  bubbles_again(s, desk);
  caption(s, kMargin, 330, kScreenWidth - 2 * kMargin,
          "ui_bubble · four quadrants around one point");
  bubbles(s);
  score(s, desk);
  // The dialog's fields take the on-screen keyboard too.
  keyboard(s);
  s.create<modal_hush>(0, 0);
}

}  // namespace gallery
