#include "app/headless_script.h"

#include <cstdio>
#include <fstream>
#include <map>
#include <sstream>

#include "app/app_dump.h"
#include "app/app_runtime.h"
#include "app/stop_signals.h"
#include "platform/device/clipboard.h"
#include "platform/device/focus_and_pause.h"
#include "platform/dialogs/dialogs.h"
#include "platform/input/input_state.h"
#include "platform/scene/scene.h"

namespace codeswap {
namespace {

// Reads exactly `count` numbers from the rest of a line.
bool numbers(std::istringstream& in, std::vector<double>& out, size_t count) {
  out.clear();
  double v = 0;
  while (out.size() < count && in >> v) out.push_back(v);
  std::string extra;
  return out.size() == count && !(in >> extra);
}

const std::map<std::string, int>& named_keys() {
  static const std::map<std::string, int> keys = {
      {"enter", platform::key_enter},   {"escape", platform::key_escape},
      {"backspace", platform::key_backspace}, {"tab", platform::key_tab},
      {"delete", platform::key_delete}, {"left", platform::key_left},
      {"right", platform::key_right},   {"up", platform::key_up},
      {"down", platform::key_down},     {"home", platform::key_home},
      {"end", platform::key_end},       {"shift", platform::key_shift}};
  return keys;
}

}  // namespace

bool HeadlessScript::fail(std::string why) {
  error_ = std::move(why);
  return false;
}

void HeadlessScript::frames(int n) {
  for (int i = 0; i < n && !stop_requested(); ++i) runtime_.frame();
}

bool HeadlessScript::execute(const std::string& raw) {
  std::string line = raw;
  while (!line.empty() && (line.back() == '\r' || line.back() == ' ')) line.pop_back();
  const size_t start = line.find_first_not_of(' ');
  if (start == std::string::npos || line[start] == '#') return true;
  line = line.substr(start);
  const size_t space = line.find(' ');
  const std::string command = line.substr(0, space);
  const std::string text = space == std::string::npos ? "" : line.substr(space + 1);
  std::istringstream args(text);
  std::vector<double> n;
  platform::InputState& input = runtime_.scene().input();
  platform::Dialogs* dialogs = runtime_.app().services.dialogs;

  if (command == "wait") {
    if (!numbers(args, n, 1) || n[0] < 0) return fail("wait needs a number of frames");
    frames(static_cast<int>(n[0]));
  } else if (command == "tap" || command == "press" || command == "move" || command == "release") {
    if (!numbers(args, n, 2)) return fail(command + " needs X Y");
    if (command == "move") input.move_pointer(n[0], n[1]);
    if (command == "press" || command == "tap") input.press_pointer(n[0], n[1]);
    if (command == "release") input.release_pointer(n[0], n[1]);
    frames(1);
    if (command == "tap") {
      input.release_pointer(n[0], n[1]);
      frames(1);
    }
  } else if (command == "drag") {
    if (!numbers(args, n, 5) || n[4] < 1) return fail("drag needs X1 Y1 X2 Y2 FRAMES");
    input.press_pointer(n[0], n[1]);
    frames(1);
    const int steps = static_cast<int>(n[4]);
    for (int i = 1; i <= steps; ++i) {
      input.move_pointer(n[0] + (n[2] - n[0]) * i / steps, n[1] + (n[3] - n[1]) * i / steps);
      frames(1);
    }
    input.release_pointer(n[2], n[3]);
    frames(1);
  } else if (command == "wheel") {
    std::string direction;
    args >> direction;
    if ((direction != "up" && direction != "down") || !numbers(args, n, 2))
      return fail("wheel needs up|down X Y");
    input.move_pointer(n[0], n[1]);
    (direction == "up" ? input.wheel_up : input.wheel_down) = true;
    frames(1);
  } else if (command == "key") {
    if (text.empty()) return fail("key needs a text or a key name");
    if (auto it = named_keys().find(text); it != named_keys().end()) {
      input.press_key(it->second);
      if (it->second == platform::key_enter) input.last_char = "\r";
      if (it->second == platform::key_backspace) input.last_char = "\b";
      frames(1);
      input.release_key(it->second);
    } else {
      for (char c : text) {
        input.press_key(c >= 'A' && c <= 'Z' ? c - 'A' + 'a' : static_cast<unsigned char>(c));
        input.type_text(std::string(1, c));
        frames(1);
        input.keys_held.clear();
      }
    }
  } else if (command == "answer" || command == "answer-cancel" || command == "answer-yes" ||
             command == "answer-no") {
    if (!dialogs) return fail("no dialogs in this run");
    bool ok = command == "answer"          ? dialogs->answer_text(text)
              : command == "answer-cancel" ? dialogs->cancel()
              : command == "answer-yes"    ? dialogs->answer_yes()
                                           : dialogs->answer_no();
    if (!ok) return fail(command + ": " + dialogs->error());
  } else if (command == "clipboard") {
    platform::MemoryClipboard* c = runtime_.memory_clipboard();
    if (!c) return fail("the clipboard is the system's in this run");
    c->text = text;
  } else if (command == "background") {
    // A minute away: time passes without frames, then the platform reports the pause.
    runtime_.pass_time(60);
    runtime_.focus().report_pause();
    runtime_.focus().set_window_focus(false);
    frames(1);
    runtime_.focus().set_window_focus(true);
  } else if (command == "settle") {
    if (!runtime_.settle(10)) std::fprintf(stderr, "codeswap: settle: requests still pending after 10 s\n");
  } else if (command == "screenshot") {
    if (text.empty()) return fail("screenshot needs a file");
    if (!runtime_.screenshot(text)) return fail("cannot write " + text);
  } else if (command == "dump") {
    if (text.empty()) return fail("dump needs a file");
    std::ofstream out(text);
    if (!out) return fail("cannot write " + text);
    // No text on screen may stop a dump: bytes that are no UTF-8 are written as U+FFFD.
    out << app_dump(runtime_).dump(2, ' ', false, nlohmann::json::error_handler_t::replace) << "\n";
  } else if (command == "quit") {
    quit_ = true;
  } else {
    return fail("unknown command \"" + command + "\"");
  }
  return true;
}

int HeadlessScript::run(std::istream& in, const std::string& name) {
  std::string line;
  for (int number = 1; !quit_ && !stop_requested() && std::getline(in, line); ++number) {
    if (!execute(line)) {
      std::fprintf(stderr, "codeswap: %s, line %d: %s\n", name.c_str(), number, error_.c_str());
      return 2;
    }
  }
  return 0;
}

}  // namespace codeswap
