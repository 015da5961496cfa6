/*
 * Carries out the app's own script commands on the runtime and passes other names on to
 * SceneScript, which gets its frames and its stop check from here. A command that cannot be
 * carried out ends through fail with a reason.
 */
#include "app/headless_script.h"

#include <cstdio>
#include <fstream>

#include "app/app_dump.h"
#include "app/app_runtime.h"
#include "app/stop_signals.h"
#include "platform/device/clipboard.h"
#include "platform/device/focus_and_pause.h"

namespace codeswap {

HeadlessScript::HeadlessScript(AppRuntime& runtime)
    : SceneScript(runtime.scene(), runtime.app().services.dialogs), runtime_(runtime) {}

void HeadlessScript::frame() { runtime_.frame(); }

bool HeadlessScript::stopping() const { return stop_requested(); }

bool HeadlessScript::command(const std::string& name, const std::string& text) {
  if (name == "clipboard") {
    platform::MemoryClipboard* c = runtime_.memory_clipboard();
    if (!c) return fail("the clipboard is the system's in this run");
    c->text = text;
  } else if (name == "background") {
    // A minute away: time passes without frames, then the platform reports the pause.
    runtime_.pass_time(60);
    // The pause is reported before the one frame runs, so keys::on_step takes it in that frame.
    // datapaused then still holds the time from before the minute, and the two times differ.
    runtime_.focus().report_pause();
    runtime_.focus().set_window_focus(false);
    frames(1);
    runtime_.focus().set_window_focus(true);
  } else if (name == "settle") {
    // A timeout is only printed: the command still counts as done and the script goes on.
    if (!runtime_.settle(10))
      std::fprintf(stderr, "codeswap: settle: requests still pending after 10 s\n");
  } else if (name == "screenshot") {
    if (text.empty()) return fail("screenshot needs a file");
    if (!runtime_.screenshot(text)) return fail("cannot write " + text);
  } else if (name == "dump") {
    if (text.empty()) return fail("dump needs a file");
    std::ofstream out(text);
    if (!out) return fail("cannot write " + text);
    // No text on screen may stop a dump: bytes that are no UTF-8 are written as U+FFFD.
    out << app_dump(runtime_).dump(2, ' ', false, nlohmann::json::error_handler_t::replace) << "\n";
  } else {
    return SceneScript::command(name, text);
  }
  return true;
}

}  // namespace codeswap
