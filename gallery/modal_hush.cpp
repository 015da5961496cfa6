/*
 * Each step polls the dialogs: while one is modal, effects are muted and bubbles hidden, with each
 * change remembered by instance id, and the first step without one undoes them.
 */
#include "gallery/modal_hush.h"

#include "platform/particles/particles.h"
#include "platform/scene/scene.h"
#include "ui/lists/ui_label_score.h"
#include "ui/text/ui_bubble.h"
#include "ui/text/ui_dialog.h"

namespace gallery {

void modal_hush::on_step() {
  platform::Scene& s = scene();
  bool modal = false;
  for (ui::ui_dialog* d : s.all<ui::ui_dialog>()) modal = modal || d->uiSetModal == 1;
  if (modal) {
    if (platform::Particles* p = s.particles()) p->above().clear();
    for (ui::ui_label_score* l : s.all<ui::ui_label_score>()) {
      // This repeats on every modal step; skipping a label already at -1 keeps its saved effect,
      // say 3, from being overwritten.
      if (l->uiEffectAbove < 0) continue;
      effects_[l->id] = l->uiEffectAbove;
      l->uiEffectAbove = -1;
    }
    for (ui::ui_bubble* b : s.all<ui::ui_bubble>()) {
      for (platform::Instance* part : {static_cast<platform::Instance*>(b), s.find(b->label)}) {
        // Only parts hidden here are recorded, so one that was already invisible isn't shown
        // afterwards.
        if (!part || !part->visible) continue;
        part->visible = false;
        hidden_.push_back(part->id);
      }
    }
    hushed_ = true;
    return;
  }
  if (!hushed_) return;
  // An id whose instance no longer exists is passed over.
  for (platform::InstanceId id : hidden_)
    if (platform::Instance* i = s.find(id)) i->visible = true;
  for (const auto& [id, effect] : effects_)
    if (auto* l = s.find_as<ui::ui_label_score>(id)) l->uiEffectAbove = effect;
  hidden_.clear();
  effects_.clear();
  hushed_ = false;
}

}  // namespace gallery
