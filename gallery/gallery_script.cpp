#include "gallery/gallery_script.h"

#include <cstdio>
#include <fstream>
#include <map>
#include <sstream>
#include <vector>

#include "gallery/gallery_dump.h"
#include "gallery/gallery_runtime.h"
#include "platform/dialogs/dialogs.h"
#include "platform/input/input_state.h"
#include "platform/scene/scene.h"

namespace gallery {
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
  static const std::map<std::string, int> keys = {{"enter", platform::key_enter},
                                                  {"escape", platform::key_escape},
                                                  {"backspace", platform::key_backspace},
                                                  {"tab", platform::key_tab},
                                                  {"delete", platform::key_delete},
                                                  {"left", platform::key_left},
                                                  {"right", platform::key_right},
                                                  {"up", platform::key_up},
                                                  {"down", platform::key_down},
                                                  {"home", platform::key_home},
                                                  {"end", platform::key_end},
                                                  {"shift", platform::key_shift}};
  return keys;
}

}  // namespace

bool GalleryScript::fail(std::string why) {
  error_ = std::move(why);
  return false;
}

void GalleryScript::frames(int n) {
  for (int i = 0; i < n; ++i) runtime_.frame();
}

bool GalleryScript::pointer(const std::string& command, std::istringstream& args) {
  std::vector<double> n;
  if (!numbers(args, n, 2)) return fail(command + " needs X Y");
  platform::InputState& input = runtime_.scene().input();
  if (command == "move") input.move_pointer(n[0], n[1]);
  if (command == "press" || command == "tap") input.press_pointer(n[0], n[1]);
  if (command == "release") input.release_pointer(n[0], n[1]);
  frames(1);
  if (command == "tap") {
    input.release_pointer(n[0], n[1]);
    frames(1);
  }
  return true;
}

bool GalleryScript::drag(std::istringstream& args) {
  std::vector<double> n;
  if (!numbers(args, n, 5) || n[4] < 1) return fail("drag needs X1 Y1 X2 Y2 FRAMES");
  platform::InputState& input = runtime_.scene().input();
  input.press_pointer(n[0], n[1]);
  frames(1);
  const int steps = static_cast<int>(n[4]);
  for (int i = 1; i <= steps; ++i) {
    input.move_pointer(n[0] + (n[2] - n[0]) * i / steps, n[1] + (n[3] - n[1]) * i / steps);
    frames(1);
  }
  input.release_pointer(n[2], n[3]);
  frames(1);
  return true;
}

bool GalleryScript::wheel(std::istringstream& args) {
  std::string direction;
  std::vector<double> n;
  args >> direction;
  if ((direction != "up" && direction != "down") || !numbers(args, n, 2))
    return fail("wheel needs up|down X Y");
  platform::InputState& input = runtime_.scene().input();
  input.move_pointer(n[0], n[1]);
  (direction == "up" ? input.wheel_up : input.wheel_down) = true;
  frames(1);
  return true;
}

bool GalleryScript::key(const std::string& text) {
  if (text.empty()) return fail("key needs a text or a key name");
  platform::InputState& input = runtime_.scene().input();
  if (auto it = named_keys().find(text); it != named_keys().end()) {
    input.press_key(it->second);
    if (it->second == platform::key_enter) input.last_char = "\r";
    if (it->second == platform::key_backspace) input.last_char = "\b";
    frames(1);
    input.release_key(it->second);
    return true;
  }
  // Each character is a key that goes down and comes up again, as on a physical keyboard, so
  // that an edit box's key repeat starts afresh for the next key.
  for (char c : text) {
    const int code = c >= 'A' && c <= 'Z' ? c - 'A' + 'a' : static_cast<unsigned char>(c);
    input.press_key(code);
    input.type_text(std::string(1, c));
    frames(1);
    input.release_key(code);
  }
  return true;
}

bool GalleryScript::answer(const std::string& command, const std::string& text) {
  platform::Dialogs& d = runtime_.dialogs();
  const bool ok = command == "answer"          ? d.answer_text(text)
                  : command == "answer-cancel" ? d.cancel()
                  : command == "answer-yes"    ? d.answer_yes()
                                               : d.answer_no();
  return ok || fail(command + ": " + d.error());
}

bool GalleryScript::dump(const std::string& path) {
  if (path.empty()) return fail("dump needs a file");
  std::ofstream out(path);
  if (!out) return fail("cannot write " + path);
  out << gallery_dump(runtime_).dump(2) << "\n";
  return true;
}

bool GalleryScript::execute(const std::string& raw) {
  std::string line = raw;
  while (!line.empty() && (line.back() == '\r' || line.back() == ' ')) line.pop_back();
  const size_t start = line.find_first_not_of(' ');
  if (start == std::string::npos || line[start] == '#') return true;
  line = line.substr(start);
  const size_t space = line.find(' ');
  const std::string command = line.substr(0, space);
  const std::string text = space == std::string::npos ? "" : line.substr(space + 1);
  std::istringstream args(text);

  if (command == "wait") {
    std::vector<double> n;
    if (!numbers(args, n, 1) || n[0] < 0) return fail("wait needs a number of frames");
    frames(static_cast<int>(n[0]));
    return true;
  }
  if (command == "tap" || command == "press" || command == "move" || command == "release")
    return pointer(command, args);
  if (command == "drag") return drag(args);
  if (command == "wheel") return wheel(args);
  if (command == "key") return key(text);
  if (command == "answer" || command == "answer-cancel" || command == "answer-yes" ||
      command == "answer-no")
    return answer(command, text);
  if (command == "clipboard") {
    runtime_.clipboard = text;
    return true;
  }
  if (command == "background") {
    // A minute away: time passes without frames; the gallery has nothing to check on return.
    runtime_.pass_time(60);
    frames(1);
    return true;
  }
  if (command == "settle") return true;  // no requests to wait for
  if (command == "screenshot") {
    if (text.empty()) return fail("screenshot needs a file");
    return runtime_.screenshot(text) || fail("cannot write " + text);
  }
  if (command == "dump") return dump(text);
  if (command == "quit") {
    quit_ = true;
    return true;
  }
  return fail("unknown command \"" + command + "\"");
}

int GalleryScript::run(std::istream& in, const std::string& name) {
  std::string line;
  for (int number = 1; !quit_ && std::getline(in, line); ++number) {
    if (!execute(line)) {
      std::fprintf(stderr, "codeswap: %s, line %d: %s\n", name.c_str(), number, error_.c_str());
      return 2;
    }
  }
  return 0;
}

}  // namespace gallery
