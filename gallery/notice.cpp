#include "gallery/notice.h"

#include <cmath>
#include <cstdio>

#include "platform/scene/scene.h"
#include "ui/core/ui_button.h"
#include "ui/core/ui_swipe.h"
#include "ui/lists/ui_checkbox.h"
#include "ui/lists/ui_checkgroup.h"
#include "ui/lists/ui_combobox.h"
#include "ui/lists/ui_listbox_ext.h"
#include "ui/lists/ui_listbox_horz.h"
#include "ui/lists/ui_slider.h"
#include "ui/text/ui_dialog.h"
#include "ui/text/ui_keyboard.h"

namespace gallery {
namespace {

std::string number(double v) {
  char buf[32];
  std::snprintf(buf, sizeof buf, v == std::floor(v) ? "%.0f" : "%.2f", v);
  return buf;
}

std::string quoted(const std::string& s) { return "\"" + s + "\""; }

template <class Items>
std::string row(const char* word, int index, const Items& items) {
  std::string out = std::string(word) + " " + std::to_string(index);
  if (index >= 0 && index < static_cast<int>(items.size())) out += ": " + items[index];
  return out;
}

std::string text_of(const platform::Scene& scene, ui::InstanceId id) {
  const auto* c = scene.find_as<ui::ui_defaults>(id);
  return c ? c->uiTextValue : "";
}

std::string dialog_answer(const ui::ui_dialog& d) {
  const platform::Scene& s = d.scene();
  const auto* box = s.find_as<ui::ui_checkbox>(d.uiCheckBox);
  return "button " + std::to_string(d.uiDialogResult) + ", " + quoted(text_of(s, d.uiEditBox1)) +
         ", " + std::to_string(text_of(s, d.uiEditBox2).size()) + " characters hidden, " +
         (box && box->checked ? "checked" : "unchecked");
}

std::string swipe_direction(const ui::ui_swipe& s) {
  return s.SwipedLeft    ? "left"
         : s.SwipedRight ? "right"
         : s.SwipedUp    ? "up"
         : s.SwipedDown  ? "down"
                         : "none";
}

std::string what(const platform::Instance& i) {
  using namespace ui;
  if (auto* b = dynamic_cast<const PushButtonBase*>(&i)) {
    if (b->uiIsToggle || b->uiButtonGroup)
      return b->uiButtonState ? "clicked, down" : "clicked, up";
    return "clicked";
  }
  if (auto* c = dynamic_cast<const ui_combobox*>(&i)) return row("chose", c->itemindex, c->items);
  if (auto* l = dynamic_cast<const ui_listbox_ext*>(&i)) return row("row", l->itemindex, l->items);
  if (auto* l = dynamic_cast<const ui_listbox_horz*>(&i))
    return row("cell", l->itemindex, l->items);
  if (auto* g = dynamic_cast<const ui_checkgroup*>(&i)) {
    std::string out = row("row", g->itemindex, g->items);
    if (g->uiMultiSelect) out += g->row_checked(g->itemindex) ? ", on" : ", off";
    return out;
  }
  if (auto* c = dynamic_cast<const ui_checkbox*>(&i)) return c->checked ? "checked" : "unchecked";
  if (auto* s = dynamic_cast<const ui_slider*>(&i)) return "value " + number(s->uiValue);
  if (dynamic_cast<const ui_keyboard*>(&i)) return "enter";
  if (auto* d = dynamic_cast<const ui_dialog*>(&i)) return dialog_answer(*d);
  if (auto* s = dynamic_cast<const ui_swipe*>(&i)) return "swiped " + swipe_direction(*s);
  if (auto* c = dynamic_cast<const ui_defaults*>(&i)) return "text " + quoted(c->uiTextValue);
  return "notified";
}

}  // namespace

Notice describe(const platform::Instance& from) {
  Notice n;
  n.kind = platform::KindRegistry::global().name(from.kind);
  if (auto* c = dynamic_cast<const ui::ui_defaults*>(&from)) n.control = c->uiControlName;
  if (auto* s = dynamic_cast<const ui::ui_swipe*>(&from)) n.control = s->uiControlName;
  n.what = what(from);
  n.frame = from.scene().frame_number();
  return n;
}

std::string summary(const Notice& n) { return n.kind + " " + quoted(n.control) + ": " + n.what; }

std::vector<Notice>& notices() {
  static std::vector<Notice> log;
  return log;
}

}  // namespace gallery
