#include "platform/scene/scene_script.h"

#include <climits>
#include <cstdio>
#include <map>
#include <sstream>
#include <vector>

#include "platform/dialogs/dialogs.h"
#include "platform/input/input_state.h"
#include "platform/scene/scene.h"

namespace platform {
namespace {

// Reads exactly `count` numbers from the rest of a line.
bool numbers(std::istringstream& in, std::vector<double>& out, size_t count) {
  out.clear();
  double v = 0;
  while (out.size() < count && in >> v) out.push_back(v);
  std::string extra;
  return out.size() == count && !(in >> extra);
}

// A number of frames as given: whole frames an int holds, so that "wait 1e300" is a bad argument
// instead of a cast past the range.
bool frame_count(double v, int least, int& out) {
  if (!(v >= least && v <= INT_MAX)) return false;
  out = static_cast<int>(v);
  return true;
}

const std::map<std::string, int>& named_keys() {
  static const std::map<std::string, int> keys = {
      {"enter", key_enter}, {"escape", key_escape}, {"backspace", key_backspace},
      {"tab", key_tab},     {"delete", key_delete}, {"left", key_left},
      {"right", key_right}, {"up", key_up},         {"down", key_down},
      {"home", key_home},   {"end", key_end},       {"shift", key_shift}};
  return keys;
}

}  // namespace

bool SceneScript::fail(std::string why) {
  error_ = std::move(why);
  return false;
}

void SceneScript::frames(int n) {
  for (int i = 0; i < n && !stopping(); ++i) frame();
}

bool SceneScript::command(const std::string& name, const std::string&) {
  return fail("unknown command \"" + name + "\"");
}

bool SceneScript::execute(const std::string& raw) {
  std::string line = raw;
  while (!line.empty() && (line.back() == '\r' || line.back() == ' ')) line.pop_back();
  const size_t start = line.find_first_not_of(' ');
  if (start == std::string::npos || line[start] == '#') return true;
  line = line.substr(start);
  const size_t space = line.find(' ');
  const std::string name = line.substr(0, space);
  const std::string text = space == std::string::npos ? "" : line.substr(space + 1);
  std::istringstream args(text);
  std::vector<double> n;
  InputState& input = scene_.input();

  if (name == "wait") {
    int count = 0;
    if (!numbers(args, n, 1) || !frame_count(n[0], 0, count))
      return fail("wait needs a number of frames");
    frames(count);
  } else if (name == "tap" || name == "press" || name == "move" || name == "release") {
    if (!numbers(args, n, 2)) return fail(name + " needs X Y");
    if (name == "move") input.move_pointer(n[0], n[1]);
    if (name == "press" || name == "tap") input.press_pointer(n[0], n[1]);
    if (name == "release") input.release_pointer(n[0], n[1]);
    frames(1);
    if (name == "tap") {
      input.release_pointer(n[0], n[1]);
      frames(1);
    }
  } else if (name == "drag") {
    int steps = 0;
    if (!numbers(args, n, 5) || !frame_count(n[4], 1, steps))
      return fail("drag needs X1 Y1 X2 Y2 FRAMES");
    input.press_pointer(n[0], n[1]);
    frames(1);
    // A stop in the middle ends the drag there: a long one would go on moving for minutes.
    for (int i = 1; i <= steps && !stopping(); ++i) {
      input.move_pointer(n[0] + (n[2] - n[0]) * i / steps, n[1] + (n[3] - n[1]) * i / steps);
      frames(1);
    }
    if (stopping()) return true;
    input.release_pointer(n[2], n[3]);
    frames(1);
  } else if (name == "wheel") {
    std::string direction;
    args >> direction;
    if ((direction != "up" && direction != "down") || !numbers(args, n, 2))
      return fail("wheel needs up|down X Y");
    input.move_pointer(n[0], n[1]);
    (direction == "up" ? input.wheel_up : input.wheel_down) = true;
    frames(1);
  } else if (name == "key") {
    if (text.empty()) return fail("key needs a text or a key name");
    if (auto it = named_keys().find(text); it != named_keys().end()) {
      input.press_key(it->second);
      if (it->second == key_enter) input.last_char = "\r";
      if (it->second == key_backspace) input.last_char = "\b";
      frames(1);
      input.release_key(it->second);
    } else {
      // Each character is a key that goes down and comes up again, as on a physical keyboard,
      // so that an edit box's key repeat starts afresh for the next key.
      for (char c : text) {
        const int code = c >= 'A' && c <= 'Z' ? c - 'A' + 'a' : static_cast<unsigned char>(c);
        input.press_key(code);
        input.type_text(std::string(1, c));
        frames(1);
        input.release_key(code);
      }
    }
  } else if (name == "answer" || name == "answer-cancel" || name == "answer-yes" ||
             name == "answer-no") {
    if (!dialogs_) return fail("no dialogs in this run");
    const bool ok = name == "answer"          ? dialogs_->answer_text(text)
                    : name == "answer-cancel" ? dialogs_->cancel()
                    : name == "answer-yes"    ? dialogs_->answer_yes()
                                              : dialogs_->answer_no();
    if (!ok) return fail(name + ": " + dialogs_->error());
  } else if (name == "quit") {
    quit_ = true;
  } else {
    return command(name, text);
  }
  return true;
}

int SceneScript::run(std::istream& in, const std::string& name, const std::string& program) {
  std::string line;
  for (int number = 1; !quit_ && !stopping() && std::getline(in, line); ++number) {
    if (!execute(line)) {
      std::fprintf(stderr, "%s: %s, line %d: %s\n", program.c_str(), name.c_str(), number,
                   error_.c_str());
      return 2;
    }
  }
  return 0;
}

}  // namespace platform
