#include "app/app_dump.h"

#include "app/app_runtime.h"
#include "app/clipboard.h"
#include "platform/device/analytics.h"
#include "platform/device/clipboard.h"
#include "platform/device/url_opener.h"
#include "platform/dialogs/dialogs.h"
#include "platform/scene/scene.h"
#include "ui/core/ui_defaults.h"
#include "ui/lists/ui_listbox_ext.h"

namespace codeswap {
namespace {

using nlohmann::json;

// As-received values keep their kind: numbers stay numbers, texts stay texts.
json received(const AsReceived& v) {
  if (v.is_number()) {
    json n = json::parse(v.to_text(), nullptr, false);
    if (!n.is_discarded()) return n;
  }
  return v.to_text();
}

json received_rows(const std::vector<AsReceived>& rows) {
  json out = json::array();
  for (const AsReceived& v : rows) out.push_back(received(v));
  return out;
}

std::string datetime_text(const platform::DateTime& t) {
  char buf[32];
  std::snprintf(buf, sizeof buf, "%04d-%02d-%02d %02d:%02d:%02d", t.year, t.month, t.day, t.hour,
                t.minute, t.second);
  return buf;
}

}  // namespace

json state_json(const AppState& s) {
  return json{
      {"userid", s.userid},
      {"code", s.code},
      {"android", s.android},
      {"ios", s.ios},
      {"windowsphone", s.windowsphone},
      {"pc", s.pc},
      {"browser", s.browser},
      {"ps4", s.ps4},
      {"xboxone", s.xboxone},
      {"contador", s.contador},
      {"ids", s.ids},
      {"game", s.game},
      {"keytype", s.keytype},
      {"totalcodes", received_rows(s.totalcodes)},
      {"url", s.url},
      {"noreciprocal", s.noreciprocal},
      {"nouniversal", s.nouniversal},
      {"image", s.image},
      {"giveaway", s.giveaway},
      {"key", s.key},
      {"idkey", received(s.idkey)},
      {"timerm", s.timerm},
      {"timers", s.timers},
      {"resubmit", s.resubmit},
      {"datapaused", datetime_text(s.datapaused)},
      {"codes_idgame", received_rows(s.codes_idgame)},
      {"codes_id", received_rows(s.codes_id)},
      {"codes_code", s.codes_code},
      {"codes_iduser", received_rows(s.codes_iduser)},
      {"codes_eachother", s.codes_eachother},
      {"codes_added", s.codes_added},
      {"itemid", s.itemid},
      {"idcodeadded", s.idcodeadded},
      {"pucclickar", s.pucclickar},
      {"pucclickar2", s.pucclickar2},
      {"search", s.search},
      {"msg", s.msg},
      {"msgok", s.msgok},
      {"codeok", s.codeok},
      {"action", s.action},
      {"error", s.error},
      {"valid", s.valid},
      {"bto_download", s.bto_download},
  };
}

json app_dump(AppRuntime& runtime) {
  platform::Scene& scene = runtime.scene();
  App& a = runtime.app();
  json instances = json::array();
  for (platform::Instance* i : scene.all_instances()) {
    const platform::Box box = i->box();
    json o{{"kind", platform::KindRegistry::global().name(i->kind)},
           {"uiControlName", ""},
           {"x", i->x},
           {"y", i->y},
           {"w", box.right - box.left},
           {"h", box.bottom - box.top},
           {"depth", i->depth}};
    if (auto* c = dynamic_cast<ui::ui_defaults*>(i)) {
      o["uiControlName"] = c->uiControlName;
      o["uiTextValue"] = c->uiTextValue;
      o["uiFont"] = c->uiFont;
      o["uiEnabled"] = c->uiEnabled;
    }
    if (auto* l = dynamic_cast<ui::ui_listbox_ext*>(i)) {
      o["items"] = l->items;
      o["itemindex"] = l->itemindex;
      o["drawy"] = l->drawy;
    }
    if (auto* t = dynamic_cast<clipboard*>(i)) o["textclipboard"] = t->textclipboard;
    instances.push_back(std::move(o));
  }
  json dialogs = json::array();
  if (a.services.dialogs) {
    for (const platform::PendingDialog& d : a.services.dialogs->pending())
      dialogs.push_back({{"kind", std::string(platform::dialog_kind_name(d.kind))},
                         {"handle", d.handle},
                         {"prompt", d.prompt},
                         {"default", d.default_text}});
  }
  json analytics = json::array();
  for (const platform::AnalyticsEvent& e : runtime.analytics().events())
    analytics.push_back({{"name", e.name}, {"key", e.key}, {"value", e.value}});
  const platform::RecordingUrlOpener* urls = runtime.recorded_urls();
  return json{{"screen", scene.screen_name()},
              {"state", state_json(a.state)},
              {"instances", instances},
              {"dialogs", dialogs},
              {"clipboard", a.services.clipboard ? a.services.clipboard->get_text() : ""},
              {"opened_urls", urls ? urls->asked : std::vector<std::string>{}},
              {"analytics", analytics}};
}

}  // namespace codeswap
