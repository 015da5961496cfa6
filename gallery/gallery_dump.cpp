#include "gallery/gallery_dump.h"

#include "gallery/gallery_runtime.h"
#include "gallery/notice.h"
#include "platform/dialogs/dialogs.h"
#include "platform/scene/scene.h"
#include "ui/core/ui_button.h"
#include "ui/core/ui_gauge.h"
#include "ui/lists/ui_combobox.h"
#include "ui/lists/ui_listbox_ext.h"
#include "ui/lists/ui_listbox_horz.h"
#include "ui/lists/ui_slider.h"

namespace gallery {
namespace {

using nlohmann::json;

// Lists of 10,000 rows are summed up, not copied.
json items_of(const std::vector<std::string>& items) {
  if (items.size() <= 100) return items;
  return json{{"count", items.size()}, {"first", items.front()}, {"last", items.back()}};
}

json instance_json(platform::Instance& i) {
  const platform::Box box = i.box();
  json o{{"kind", platform::KindRegistry::global().name(i.kind)},
         {"x", i.x},
         {"y", i.y},
         {"w", box.right - box.left},
         {"h", box.bottom - box.top},
         {"depth", i.depth}};
  if (auto* c = dynamic_cast<ui::ui_defaults*>(&i)) {
    o["uiControlName"] = c->uiControlName;
    o["uiTextValue"] = c->uiTextValue;
    o["uiEnabled"] = c->uiEnabled;
    o["uiVisible"] = c->uiVisible;
    o["uiMouseHandle"] = c->uiMouseHandle;
    o["checked"] = c->checked;
  }
  if (auto* b = dynamic_cast<ui::PushButtonBase*>(&i)) o["uiButtonState"] = b->uiButtonState;
  if (auto* l = dynamic_cast<ui::ui_listbox_ext*>(&i)) {
    o["items"] = items_of(l->items);
    o["itemindex"] = l->itemindex;
  }
  if (auto* l = dynamic_cast<ui::ui_listbox_horz*>(&i)) {
    o["items"] = items_of(l->items);
    o["itemindex"] = l->itemindex;
  }
  if (auto* c = dynamic_cast<ui::ui_combobox*>(&i)) {
    o["items"] = items_of(c->items);
    o["itemindex"] = c->itemindex;
  }
  if (auto* s = dynamic_cast<ui::ui_slider*>(&i)) o["uiValue"] = s->uiValue;
  if (auto* g = dynamic_cast<ui::ui_gauge*>(&i)) o["uiValue"] = g->uiValue;
  return o;
}

}  // namespace

json gallery_dump(GalleryRuntime& runtime) {
  platform::Scene& scene = runtime.scene();
  json instances = json::array();
  for (platform::Instance* i : scene.all_instances()) instances.push_back(instance_json(*i));
  json dialogs = json::array();
  for (const platform::PendingDialog& d : runtime.dialogs().pending())
    dialogs.push_back({{"kind", std::string(platform::dialog_kind_name(d.kind))},
                       {"handle", d.handle},
                       {"prompt", d.prompt},
                       {"default", d.default_text}});
  json heard = json::array();
  for (const Notice& n : notices())
    heard.push_back(
        {{"kind", n.kind}, {"control", n.control}, {"what", n.what}, {"frame", n.frame}});
  return json{{"page", scene.screen_name()},
              {"instances", instances},
              {"dialogs", dialogs},
              {"clipboard", runtime.clipboard},
              {"notices", heard}};
}

}  // namespace gallery
