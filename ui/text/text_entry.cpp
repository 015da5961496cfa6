#include "ui/text/text_entry.h"

#include "platform/dialogs/pending_dialog.h"
#include "platform/render/text_layout.h"
#include "platform/scene/scene.h"
#include "ui/core/ui_defaults.h"

namespace ui {

namespace {

platform::Dialogs*& dialogs_slot() {
  static platform::Dialogs* d = nullptr;
  return d;
}

std::function<void(platform::Scene&)>& keyboard_slot() {
  static std::function<void(platform::Scene&)> f;
  return f;
}

}  // namespace

void set_dialogs(platform::Dialogs* dialogs) { dialogs_slot() = dialogs; }
platform::Dialogs* dialogs() { return dialogs_slot(); }

void set_keyboard_request(std::function<void(platform::Scene&)> request) {
  keyboard_slot() = std::move(request);
}

void request_keyboard(platform::Scene& scene) {
  if (keyboard_slot()) keyboard_slot()(scene);
}

std::vector<std::string> utf8_chars(std::string_view text) {
  std::vector<std::string> out;
  for (size_t i = 0; i < text.size();) {
    size_t len = 1;
    const unsigned char c = static_cast<unsigned char>(text[i]);
    if (c >= 0xF0)
      len = 4;
    else if (c >= 0xE0)
      len = 3;
    else if (c >= 0xC0)
      len = 2;
    if (i + len > text.size()) len = text.size() - i;  // a broken tail stays one character
    out.emplace_back(text.substr(i, len));
    i += len;
  }
  return out;
}

std::string join_chars(const std::vector<std::string>& chars, size_t from, size_t to) {
  std::string out;
  for (size_t i = from; i < chars.size() && i < to; ++i) out += chars[i];
  return out;
}

std::string cut_chars(const std::string& text, size_t limit) {
  const std::vector<std::string> chars = utf8_chars(text);
  if (chars.size() <= limit) return text;
  return join_chars(chars, 0, limit);
}

std::string escape_hash(std::string_view text) { return platform::escape_markup(text); }

bool take_dialog_reply(const platform::AsyncEvent& e, int asked, bool number, std::string& text) {
  if (e.id != asked || e.status != 1) return false;
  if (number)
    text = platform::format_dialog_number(e.value);
  else if (!e.result.empty())
    text = e.result;
  return true;
}

void notify_kind(ui_defaults& from, int n) {
  if (from.uiEventObject == noone || n < 0) return;
  if (!platform::KindRegistry::global().exists(from.uiEventObject)) return;
  platform::Scene& scene = from.scene();
  // Looked up one at a time: a receiver may destroy the others.
  std::vector<InstanceId> receivers;
  for (platform::Instance* i : scene.instances_of(from.uiEventObject)) receivers.push_back(i->id);
  for (InstanceId r : receivers)
    if (platform::Instance* target = scene.find(r)) scene.user_event(target, n, from.id);
}

std::vector<ui_defaults*> all_controls(platform::Scene& scene) { return scene.all<ui_defaults>(); }

}  // namespace ui
