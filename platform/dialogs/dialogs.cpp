#include "platform/dialogs/dialogs.h"

#include <algorithm>
#include <atomic>

#include "platform/scene/scene.h"

namespace platform {

namespace {

// Shared by every front end, so that no two dialogs of the process ever share a handle and
// 0 stays free to mean "no dialog".
int next_handle() {
  static std::atomic<int> last{0};
  return ++last;
}

bool is_entry(DialogKind kind) { return kind == DialogKind::text || kind == DialogKind::number; }

}  // namespace

int Dialogs::get_string(const std::string& prompt, const std::string& default_text) {
  return open(DialogKind::text, prompt, default_text, 0);
}

int Dialogs::get_number(const std::string& prompt, double default_value) {
  return open(DialogKind::number, prompt, format_dialog_number(default_value), default_value);
}

int Dialogs::ask_question(const std::string& text) {
  return open(DialogKind::question, text, "", 0);
}

void Dialogs::show_message(const std::string& text) {
  const bool already = std::any_of(pending_.begin(), pending_.end(), [&](const PendingDialog& d) {
    return d.kind == DialogKind::message && d.prompt == text;
  });
  if (!already) open(DialogKind::message, text, "", 0);
}

int Dialogs::open(DialogKind kind, const std::string& prompt, const std::string& default_text,
                  double default_value) {
  PendingDialog d;
  d.handle = next_handle();
  d.kind = kind;
  d.prompt = prompt;
  d.default_text = default_text;
  d.default_value = default_value;
  pending_.push_back(std::move(d));
  return pending_.back().handle;
}

const PendingDialog* Dialogs::oldest_dialog() const {
  for (const PendingDialog& d : pending_)
    if (d.kind != DialogKind::message) return &d;
  return nullptr;
}

const PendingDialog* Dialogs::oldest_message() const {
  for (const PendingDialog& d : pending_)
    if (d.kind == DialogKind::message) return &d;
  return nullptr;
}

bool Dialogs::refuse(std::string why) {
  error_ = std::move(why);
  return false;
}

bool Dialogs::answer_text(const std::string& text) {
  const PendingDialog* d = oldest_dialog();
  if (!d) return refuse("no dialog is open");
  if (!is_entry(d->kind)) return refuse("the oldest dialog is a question: answer yes or no");
  if (d->kind == DialogKind::number) {
    const std::optional<double> value = parse_dialog_number(text);
    if (!value) return refuse("\"" + text + "\" is not a number");
    reply(d->handle, 1, text, *value);
  } else {
    reply(d->handle, 1, text, 0);
  }
  return true;
}

bool Dialogs::cancel() {
  const PendingDialog* d = oldest_dialog();
  if (!d) return refuse("no dialog is open");
  reply(d->handle, 0, "", 0);
  return true;
}

bool Dialogs::answer_yes() {
  const PendingDialog* d = oldest_dialog();
  if (!d) return refuse("no dialog is open");
  if (d->kind != DialogKind::question)
    return refuse("the oldest dialog asks for a text: answer it or cancel");
  reply(d->handle, 1, "", 1);
  return true;
}

bool Dialogs::answer_no() {
  const PendingDialog* d = oldest_dialog();
  if (!d) return refuse("no dialog is open");
  if (d->kind != DialogKind::question)
    return refuse("the oldest dialog asks for a text: answer it or cancel");
  reply(d->handle, 0, "", 0);
  return true;
}

bool Dialogs::dismiss_message() {
  const PendingDialog* d = oldest_message();
  if (!d) return refuse("no message box is open");
  remove(d->handle);
  return true;
}

void Dialogs::close_message(const std::string& text) {
  std::erase_if(pending_, [&](const PendingDialog& d) {
    return d.kind == DialogKind::message && d.prompt == text;
  });
}

void Dialogs::reply(int handle, int status, std::string result, double value) {
  remove(handle);
  scene_.post_dialog(AsyncEvent{handle, status, std::move(result), value});
}

void Dialogs::remove(int handle) {
  std::erase_if(pending_, [handle](const PendingDialog& d) { return d.handle == handle; });
  error_.clear();
}

}  // namespace platform
