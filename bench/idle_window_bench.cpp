// The app in a real window (on an X server of its own) showing a catalogue, driven by the
// desktop frame loop for 5 s: the CPU seconds the process spends, with every frame drawn and
// presented as before ("every_frame") and with unchanged frames left as they are ("changed_only"),
// side by side in one run, for SDL's OpenGL and software renderers. "still": 6 games, which fit
// the list, so nothing moves; "pulsing": 200 games, the list left alone, its scroll arrows
// pulsing as they always do; "moving": 200 games scrolled a little every frame. The X server's
// own CPU seconds are given apart ("x_server_s").

#include <SDL.h>
#include <benchmark/benchmark.h>
#include <signal.h>
#include <stdlib.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <thread>

#include "app/app_runtime.h"
#include "bench/in_process_service.h"
#include "platform/dialogs/overlay_dialogs.h"
#include "platform/input/sdl_event_pump.h"
#include "platform/render/sdl_renderer.h"
#include "platform/scene/scene.h"
#include "ui/lists/ui_listbox_ext.h"

namespace {

constexpr int kManyGames = 200, kFewGames = 6;
constexpr double kSeconds = 5;

double process_cpu_seconds() {
  rusage u{};
  getrusage(RUSAGE_SELF, &u);
  return u.ru_utime.tv_sec + u.ru_stime.tv_sec + (u.ru_utime.tv_usec + u.ru_stime.tv_usec) / 1e6;
}

// utime + stime of another process, from /proc.
double other_cpu_seconds(pid_t pid) {
  std::ifstream in("/proc/" + std::to_string(pid) + "/stat");
  std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  std::istringstream fields(text.substr(text.rfind(')') + 2));
  std::string f;
  double ticks = 0;
  for (int i = 3; i <= 15 && fields >> f; ++i)
    if (i == 14 || i == 15) ticks += std::stod(f);
  return ticks / static_cast<double>(sysconf(_SC_CLK_TCK));
}

// An X server on a free display, for the life of the benchmark.
struct XServer {
  pid_t pid = -1;
  std::string display;
  XServer() {
    int fds[2];
    if (pipe(fds) != 0) return;
    pid = fork();
    if (pid == 0) {
      close(fds[0]);
      const std::string fd = std::to_string(fds[1]);
      execlp("Xvfb", "Xvfb", "-displayfd", fd.c_str(), "-screen", "0", "1280x1024x24", "-nolisten",
             "tcp", static_cast<char*>(nullptr));
      _exit(127);
    }
    close(fds[1]);
    char buf[16] = {};
    const ssize_t n = read(fds[0], buf, sizeof buf - 1);
    close(fds[0]);
    if (n > 0) display = ":" + std::to_string(std::atoi(buf));
  }
  ~XServer() {
    if (pid > 0) {
      kill(pid, SIGTERM);
      waitpid(pid, nullptr, 0);
    }
  }
};

std::string catalogue_json(int games) {
  std::string json = "{\"entries\": [";
  for (int i = 1; i <= games; ++i) {
    if (i > 1) json += ",";
    json += "{\"id\": " + std::to_string(i) + ", \"name\": \"Benchmark Game " + std::to_string(i) +
            "\", \"kind\": \"Friend\", \"url\": \"https://example.com/\"}";
  }
  return json + "]}";
}

struct Costs {
  double app_s = 0, x_s = 0;
  long long drawn = 0, frames = 0;
};

// The desktop loop: events, one frame, then a wait for the next frame's time.
Costs run_window(codeswap::AppRuntime& app, ui::ui_listbox_ext* list, bool moving, pid_t x_pid) {
  platform::SdlRenderer& renderer = *app.sdl_renderer();
  platform::SdlEventPump pump([&renderer](int wx, int wy, double& sx, double& sy) {
    renderer.window_to_screen(wx, wy, sx, sy);
  });
  const double frame_ms = 1000.0 / 30;
  const long long drawn_before = renderer.frames_drawn();
  const double app_before = process_cpu_seconds(), x_before = other_cpu_seconds(x_pid);
  const Uint64 start = SDL_GetTicks64();
  double next = static_cast<double>(start);
  Costs c;
  while (SDL_GetTicks64() - start < kSeconds * 1000) {
    pump.pump(app.scene().input());
    if (platform::OverlayDialogs* overlay = app.overlay())
      overlay->handle_input(app.scene().input());
    if (moving) list->drawy = -40 * std::fmod(static_cast<double>(c.frames), 50.0);
    app.frame();
    ++c.frames;
    next += frame_ms;
    const double now = static_cast<double>(SDL_GetTicks64());
    if (next > now) SDL_Delay(static_cast<Uint32>(next - now));
  }
  c.app_s = process_cpu_seconds() - app_before;
  c.x_s = other_cpu_seconds(x_pid) - x_before;
  c.drawn = renderer.frames_drawn() - drawn_before;
  return c;
}

// Shows a catalogue of `games` in a window and measures the loop in both modes, still and
// (when `moving`) scrolled: costs[0] every frame, costs[1] changed frames only.
bool measure(benchmark::State& state, pid_t x_pid, int games, bool moving, Costs costs[2]) {
  codeswap::InProcessService service(catalogue_json(games));
  codeswap::AppSettings settings;
  settings.endpoint = service.endpoint();
  settings.data_dir = (service.folder / "app").string();
  SDL_Window* window = SDL_CreateWindow("codeswap", 0, 0, 384, 640, SDL_WINDOW_RESIZABLE);
  bool shown = false;
  {
    codeswap::AppRuntime app(settings, window);
    app.start();
    ui::ui_listbox_ext* list = nullptr;
    for (int i = 0; i < 300 && !list; ++i) {
      app.settle(0.05);
      app.frame();
      if (app.scene().screen_name() == "rm_list")
        for (auto* candidate : app.scene().all<ui::ui_listbox_ext>())
          if (candidate->items.size() >= static_cast<size_t>(games)) list = candidate;
    }
    shown = list != nullptr;
    if (!shown) {
      state.SkipWithError("the catalogue never showed");
    } else {
      for (int i = 0; i < 90; ++i) app.frame();  // the list's entrance has ended
      for (int skip = 0; skip < 2; ++skip) {
        app.sdl_renderer()->set_skip_unchanged(skip == 1);
        costs[skip] = run_window(app, list, moving, x_pid);
      }
    }
  }
  SDL_DestroyWindow(window);
  return shown;
}

void BM_StillAndMovingWindow(benchmark::State& state, const char* driver) {
  XServer x;
  if (x.display.empty()) {
    state.SkipWithError("cannot start Xvfb");
    return;
  }
  setenv("DISPLAY", x.display.c_str(), 1);
  SDL_SetHint(SDL_HINT_RENDER_DRIVER, driver);
  if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
    state.SkipWithError(SDL_GetError());
    return;
  }
  const char* kind[3] = {"still", "pulsing", "moving"};
  Costs runs[3][2];
  bool ok = true;
  for (auto _ : state) {
    ok = measure(state, x.pid, kFewGames, false, runs[0]) &&
         measure(state, x.pid, kManyGames, false, runs[1]) &&
         measure(state, x.pid, kManyGames, true, runs[2]);
  }
  const char* mode[2] = {"every_frame", "changed_only"};
  for (int m = 0; m < 3 && ok; ++m) {
    for (int s = 0; s < 2; ++s) {
      const std::string name = std::string(kind[m]) + "_" + mode[s];
      state.counters[name + "_cpu_s"] = runs[m][s].app_s;
      state.counters[name + "_x_server_s"] = runs[m][s].x_s;
      state.counters[name + "_drawn_of_frames"] =
          static_cast<double>(runs[m][s].drawn) / static_cast<double>(runs[m][s].frames);
    }
    state.counters[std::string(kind[m]) + "_changed_only_over_every_frame"] =
        runs[m][1].app_s / runs[m][0].app_s;
  }
  SDL_QuitSubSystem(SDL_INIT_VIDEO);
}

BENCHMARK_CAPTURE(BM_StillAndMovingWindow, opengl, "opengl")
    ->Iterations(1)
    ->Unit(benchmark::kSecond);
BENCHMARK_CAPTURE(BM_StillAndMovingWindow, software, "software")
    ->Iterations(1)
    ->Unit(benchmark::kSecond);

}  // namespace

int main(int argc, char** argv) {
  setenv("SDL_VIDEODRIVER", "x11", 1);
  SDL_SetHint(SDL_HINT_AUDIODRIVER, "dummy");
  SDL_Init(SDL_INIT_EVENTS);
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  SDL_Quit();
  return 0;
}
