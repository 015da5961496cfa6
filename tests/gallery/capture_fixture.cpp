#include "capture_fixture.h"

#include <algorithm>

#include "ui/lists/ui_checkgroup.h"
#include "ui/lists/ui_combobox.h"
#include "ui/lists/ui_label_score.h"
#include "ui/lists/ui_listbox_ext.h"
#include "ui/lists/ui_listbox_horz.h"
#include "ui/lists/ui_slider.h"
#include "ui/text/ui_label.h"
#include "ui/text/ui_textani.h"

namespace gallery::testing {
namespace {

// A text with something to see: not empty, not only spaces.
bool shows(const std::string& s) { return s.find_first_not_of(' ') != std::string::npos; }

bool any_text(const std::vector<std::string>& items) {
  return std::any_of(items.begin(), items.end(), shows);
}

void blank(std::vector<std::string>& items) {
  for (std::string& s : items)
    if (!s.empty()) s = " ";
}

bool carries_text(ui::ui_defaults& c) {
  if (auto* l = dynamic_cast<ui::ui_listbox_ext*>(&c)) return any_text(l->items);
  if (auto* l = dynamic_cast<ui::ui_listbox_horz*>(&c)) return any_text(l->items);
  if (auto* g = dynamic_cast<ui::ui_checkgroup*>(&c)) return any_text(g->items);
  if (auto* t = dynamic_cast<ui::ui_textani*>(&c)) return t->CurCanDraw && any_text(t->uiCArray);
  return shows(c.uiTextValue);
}

Seen seen(ui::ui_defaults& c, int order) {
  Seen s;
  s.name = c.uiControlName;
  s.kind = platform::KindRegistry::global().name(c.kind);
  s.box = c.box();
  s.visible = c.uiVisible == 1 && c.visible && c.uiZoomFactor != 0.1;
  s.enabled = c.uiEnabled == 1;
  s.hears_pointer = c.uiMouseHandle == 1;
  s.anchored = c.uiAnchor != platform::noone;
  s.carries_text = carries_text(c);
  s.caption = c.uiControlName == "caption";
  if (auto* l = dynamic_cast<ui::ui_label*>(&c)) s.lines = l->numitems;
  s.depth = c.depth;
  s.order = order;
  return s;
}

}  // namespace

platform::Box Seen::covering_box() const { return visible ? box : platform::Box{}; }

const Seen* Capture::on_top(int x, int y) const {
  const Seen* top = nullptr;
  for (const Seen& s : seen) {
    if (!s.covering_box().contains(x + 0.5, y + 0.5)) continue;
    if (!top || s.depth < top->depth || (s.depth == top->depth && s.order > top->order)) top = &s;
  }
  return top;
}

void blank_texts(platform::Scene& scene) {
  for (ui::ui_defaults* c : exhibits(scene)) {
    if (!c->uiTextValue.empty()) c->uiTextValue = " ";
    if (!c->uiTextLabel.empty()) c->uiTextLabel = " ";
    if (!c->uiPasswordChar.empty()) c->uiPasswordChar = " ";
    if (auto* l = dynamic_cast<ui::ui_listbox_ext*>(c)) blank(l->items);
    if (auto* l = dynamic_cast<ui::ui_listbox_horz*>(c)) blank(l->items);
    if (auto* g = dynamic_cast<ui::ui_checkgroup*>(c)) blank(g->items);
    if (auto* b = dynamic_cast<ui::ui_combobox*>(c)) blank(b->items);
    if (auto* t = dynamic_cast<ui::ui_textani*>(c)) blank(t->uiCArray);
    // A slider writes its value into its label at every draw; unhooked, the label keeps the blank.
    if (auto* s = dynamic_cast<ui::ui_slider*>(c)) s->uiUpdateLabel = platform::noone;
    // A score label writes its text at every step; drawn in its own flat background colour,
    // the digits vanish just the same.
    if (auto* l = dynamic_cast<ui::ui_label_score*>(c)) l->uiTextColor = l->uiBackColor;
  }
}

Capture PageTest::capture(const std::vector<std::string>& steps, int frames) {
  Capture out;
  {
    std::unique_ptr<GalleryRuntime> g = start();
    run(*g, steps);
    run(*g, {"wait " + std::to_string(frames)});
    out.shown = shot(*g);
    int order = 0;
    for (ui::ui_defaults* c : exhibits(g->scene())) out.seen.push_back(seen(*c, order++));
  }
  std::unique_ptr<GalleryRuntime> g = start();
  run(*g, steps);
  run(*g, {"wait " + std::to_string(frames - 1)});
  blank_texts(g->scene());
  run(*g, {"wait 1"});
  out.blank = shot(*g);
  for (platform::Instance* i : g->scene().all_instances())
    if (!is_chrome(*i)) g->scene().deactivate(i->id);
  run(*g, {"wait 1"});
  out.chrome = shot(*g);
  return out;
}

}  // namespace gallery::testing
