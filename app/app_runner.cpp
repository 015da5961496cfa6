#include "app/app_runner.h"

#include <SDL.h>
#include <SDL_image.h>
#include <SDL_ttf.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iostream>

#include "app/app_runtime.h"
#include "app/headless_script.h"
#include "app/stop_signals.h"
#include "app/window_size.h"
#include "platform/device/focus_and_pause.h"
#include "platform/dialogs/overlay_dialogs.h"
#include "platform/input/sdl_event_pump.h"
#include "platform/render/sdl_renderer.h"
#include "platform/render/sdl_session.h"
#include "platform/scene/scene.h"
#include "platform/storage/folder_lock.h"

namespace codeswap {
namespace {


int run_headless(AppRuntime& runtime, const AppSettings& settings) {
  runtime.start();
  if (!settings.script.empty()) {
    std::ifstream file;
    std::istream* in = &std::cin;
    if (settings.script != "-") {
      file.open(settings.script);
      if (!file) {
        std::fprintf(stderr, "codeswap: cannot read the script %s\n", settings.script.c_str());
        return 2;
      }
      in = &file;
    }
    return HeadlessScript(runtime).run(*in, settings.script == "-" ? "<stdin>" : settings.script);
  }
  for (int i = 0; i < settings.frames && !stop_requested(); ++i) runtime.frame();
  if (!settings.screenshot.empty()) {
    if (!runtime.screenshot(settings.screenshot)) return 1;
    std::printf("codeswap: screenshot written to %s\n", settings.screenshot.c_str());
  }
  return 0;
}

// A --scale wins; else the size the player left the window at, when the display still holds
// it; else the screen fitted to the display.
SDL_Window* open_window(double scale, const std::string& data_dir) {
  const int w = platform::Scene::default_width, h = platform::Scene::default_height;
  SDL_Rect usable{0, 0, w, h};
  if (SDL_GetDisplayUsableBounds(0, &usable) != 0) usable = SDL_Rect{0, 0, w, h};
  int width = 0, height = 0;
  if (scale > 0) {
    width = static_cast<int>(std::lround(w * scale)), height = static_cast<int>(std::lround(h * scale));
  } else if (const auto saved = saved_window_size(data_dir);
             saved && saved->width <= usable.w && saved->height <= usable.h) {
    width = saved->width, height = saved->height;
  } else {
    scale = std::min(0.92 * usable.w / w, 0.92 * usable.h / h);
    if (scale <= 0) scale = 0.5;
    width = static_cast<int>(std::lround(w * scale)), height = static_cast<int>(std::lround(h * scale));
  }
  SDL_Window* window =
      SDL_CreateWindow("codeswap", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, width, height,
                       SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI);
  const WindowSize smallest = minimum_window_size();
  if (window) SDL_SetWindowMinimumSize(window, smallest.width, smallest.height);
  return window;
}

int run_window(AppRuntime& runtime, const AppSettings& settings) {
  runtime.start();
  SDL_StartTextInput();
  platform::SdlRenderer& renderer = *runtime.sdl_renderer();  // a window always has one
  platform::SdlEventPump pump([&renderer](int wx, int wy, double& sx, double& sy) {
    renderer.window_to_screen(wx, wy, sx, sy);
  });
  const double frame_ms = 1000.0 / settings.frame_rate;
  double next = static_cast<double>(SDL_GetTicks64());
  for (;;) {
    const platform::PumpResult events = pump.pump(runtime.scene().input());
    if (events.quit || stop_requested()) break;
    if (events.targets_lost) renderer.targets_lost();
    if (events.entered_background) runtime.focus().report_pause();
    if (events.focus_lost) runtime.focus().set_window_focus(false);
    if (events.focus_gained) {
      runtime.focus().set_window_focus(true);
      // A desktop window has no background: getting the focus back is the return to the app.
      runtime.focus().report_pause();
    }
    if (platform::OverlayDialogs* overlay = runtime.overlay()) overlay->handle_input(runtime.scene().input());
    runtime.frame();
    next += frame_ms;
    const double now = static_cast<double>(SDL_GetTicks64());
    if (next > now) SDL_Delay(static_cast<Uint32>(next - now));
    else if (now - next > 10 * frame_ms) next = now;  // after a stall, do not race to catch up
  }
  return 0;
}

}  // namespace

int run_app(AppSettings settings) {
  // Two copies on one folder would each count and save on their own and lose the other's
  // records: the second one stops before it touches anything.
  platform::FolderLock folder_lock;
  if (folder_lock.take(settings.data_dir) == platform::FolderLock::Outcome::taken) {
    std::fprintf(stderr, "codeswap: codeswap is already running with the data folder %s\n",
                 settings.data_dir.c_str());
    return 1;
  }
  install_stop_signals();
  platform::SdlSession sdl(settings.headless, true);
  if (!sdl.ok) {
    std::fprintf(stderr, "codeswap: cannot start SDL: %s\n", SDL_GetError());
    return 1;
  }
  SDL_Window* window = nullptr;
  if (!settings.headless) {
    window = open_window(settings.scale, settings.data_dir);
    if (!window) {
      std::fprintf(stderr, "codeswap: cannot open a window (%s); try --headless\n", SDL_GetError());
      return 1;
    }
  }
  int code = 1;
  {
    AppRuntime runtime(settings, window);
    if (!runtime.ok()) {
      std::fprintf(stderr, "codeswap: %s\n", runtime.error().c_str());
    } else {
      code = window ? run_window(runtime, settings) : run_headless(runtime, settings);
    }
  }
  if (window) {
    // Kept in its own file, written whole, so the next start opens the window as it was left.
    int width = 0, height = 0;
    SDL_GetWindowSize(window, &width, &height);
    if (!(SDL_GetWindowFlags(window) & (SDL_WINDOW_FULLSCREEN | SDL_WINDOW_MAXIMIZED)))
      save_window_size(settings.data_dir, WindowSize{width, height});
    SDL_DestroyWindow(window);
  }
  if (stop_requested()) {
    std::fprintf(stderr, "codeswap: stopped by signal %d\n", stop_signal());
    return 128 + stop_signal();
  }
  return code;
}

}  // namespace codeswap
