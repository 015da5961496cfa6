// Any script text as the headless scene reads it (the app's --script): it never crashes, a run
// ends with 0 or with 2 and a message, a blank or "#" line runs no frame, a line that fails runs
// nothing after it, and "quit" ends the run. The scene is built once per process; a few frames of
// budget per input stand for the signal that stops a run that would go on too long.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <sstream>
#include <string>
#include <vector>

#include "platform/assets/asset_store.h"
#include "platform/dialogs/scripted_dialogs.h"
#include "platform/render/recording_renderer.h"
#include "platform/scene/scene.h"
#include "platform/scene/scene_script.h"

namespace {

constexpr long kFrameBudget = 200;

void fail(const std::string& why) {
  std::fprintf(stderr, "scene_script: %s\n", why.c_str());
  std::abort();
}

// Takes every pointer and key event the script makes, over the whole screen.
class Target : public platform::Instance {
 public:
  using Base = platform::Instance;
  static constexpr std::string_view kind_name = "fuzz_script_target";
  long events = 0;
  platform::Box box() const override {
    return {0, 0, platform::Scene::default_width, platform::Scene::default_height};
  }
  void on_pointer_pressed() override { ++events; }
  void on_pointer_released() override { ++events; }
  void on_wheel_up() override { ++events; }
  void on_key_pressed() override { ++events; }
};

class FuzzScript : public platform::SceneScript {
 public:
  FuzzScript(platform::Scene& scene, platform::Dialogs& dialogs) : SceneScript(scene, &dialogs) {}
  long frames_run = 0;

 protected:
  void frame() override {
    ++frames_run;
    scene().frame();
  }
  bool stopping() const override { return frames_run >= kFrameBudget; }
};

struct World {
  platform::AssetStore assets;
  platform::FixedWidthMetrics metrics;
  platform::RecordingRenderer renderer{assets, metrics};
  platform::Scene scene{renderer};
  platform::ScriptedDialogs dialogs{scene};
  World() {
    scene.add_screen({"fuzz", [](platform::Scene& s) { s.create<Target>(0, 0); }, nullptr});
    scene.start("fuzz");
  }
  // Something for each answer command to answer.
  void open_dialogs() {
    while (dialogs.cancel()) {
    }
    while (dialogs.dismiss_message()) {
    }
    dialogs.get_string("Name?", "");
    dialogs.ask_question("Sure?");
    dialogs.get_number("How many?", 3);
  }
};

World* world = nullptr;

// Blank (spaces, and a line end of either kind) or a "#" after spaces.
bool skipped(std::string line) {
  while (!line.empty() && (line.back() == '\r' || line.back() == ' ')) line.pop_back();
  const size_t start = line.find_first_not_of(' ');
  return start == std::string::npos || line[start] == '#';
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  world = new World;
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string text(reinterpret_cast<const char*>(data), size);
  world->open_dialogs();
  world->renderer.forget();

  FuzzScript whole(world->scene, world->dialogs);
  std::istringstream in(text);
  const int code = whole.run(in, "fuzz.txt", "scene_script");
  if (code != 0 && code != 2) fail("an exit code other than 0 and 2");
  if (code == 2 && whole.error().empty()) fail("a failed run without a message");
  if (code == 2 && whole.quit_requested()) fail("a run that failed after quit");

  // Line by line: what is skipped runs nothing, and the run stops at the first line that fails
  // or quits.
  world->open_dialogs();
  FuzzScript lines(world->scene, world->dialogs);
  std::istringstream again(text);
  std::string line;
  int by_lines = 0;
  while (!lines.quit_requested() && lines.frames_run < kFrameBudget && std::getline(again, line)) {
    const long before = lines.frames_run;
    const bool ok = lines.execute(line);
    if (skipped(line) && (!ok || lines.frames_run != before)) fail("a skipped line did something");
    if (!ok) {
      if (lines.error().empty()) fail("a failed line without a message");
      by_lines = 2;
      break;
    }
  }
  if (whole.frames_run < kFrameBudget && lines.frames_run < kFrameBudget && by_lines != code)
    fail("the run and its lines one by one disagree");
  world->renderer.forget();
  return 0;
}
