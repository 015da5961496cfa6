#include "gallery/gallery_runner.h"

#include <SDL.h>
#include <SDL_image.h>
#include <SDL_ttf.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iostream>

#include "gallery/gallery_runtime.h"
#include "gallery/gallery_script.h"
#include "gallery/page_layout.h"
#include "platform/dialogs/overlay_dialogs.h"
#include "platform/input/sdl_event_pump.h"
#include "platform/render/sdl_renderer.h"
#include "platform/render/sdl_session.h"
#include "platform/scene/scene.h"

namespace gallery {
namespace {


int run_headless(GalleryRuntime& runtime) {
  const GallerySettings& s = runtime.settings();
  runtime.start();
  if (!s.script.empty()) {
    std::ifstream file;
    std::istream* in = &std::cin;
    if (s.script != "-") {
      file.open(s.script);
      if (!file) {
        std::fprintf(stderr, "codeswap: cannot read the script %s\n", s.script.c_str());
        return 2;
      }
      in = &file;
    }
    return GalleryScript(runtime).run(*in, s.script == "-" ? "<stdin>" : s.script);
  }
  for (int i = 0; i < s.frames; ++i) runtime.frame();
  if (!s.screenshot.empty()) {
    if (!runtime.screenshot(s.screenshot)) return 1;
    std::printf("codeswap: screenshot written to %s\n", s.screenshot.c_str());
  }
  return 0;
}

SDL_Window* open_window(double scale) {
  const double w = kScreenWidth, h = kScreenHeight;
  if (scale <= 0) {
    SDL_Rect usable{0, 0, static_cast<int>(w), static_cast<int>(h)};
    if (SDL_GetDisplayUsableBounds(0, &usable) != 0)
      usable = SDL_Rect{0, 0, static_cast<int>(w), static_cast<int>(h)};
    scale = std::min(0.92 * usable.w / w, 0.92 * usable.h / h);
    if (scale <= 0) scale = 0.5;
  }
  return SDL_CreateWindow("codeswap toolkit gallery", SDL_WINDOWPOS_CENTERED,
                          SDL_WINDOWPOS_CENTERED, static_cast<int>(std::lround(w * scale)),
                          static_cast<int>(std::lround(h * scale)),
                          SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI);
}

int run_window(GalleryRuntime& runtime) {
  runtime.start();
  SDL_StartTextInput();
  platform::SdlRenderer& renderer = runtime.renderer();
  platform::SdlEventPump pump([&renderer](int wx, int wy, double& sx, double& sy) {
    renderer.window_to_screen(wx, wy, sx, sy);
  });
  const double frame_ms = 1000.0 / runtime.settings().frame_rate;
  double next = static_cast<double>(SDL_GetTicks64());
  for (;;) {
    const platform::PumpResult events = pump.pump(runtime.scene().input());
    if (events.quit) break;
    if (events.targets_lost) renderer.targets_lost();
    if (platform::OverlayDialogs* overlay = runtime.overlay())
      overlay->handle_input(runtime.scene().input());
    runtime.frame();
    next += frame_ms;
    const double now = static_cast<double>(SDL_GetTicks64());
    if (next > now)
      SDL_Delay(static_cast<Uint32>(next - now));
    else if (now - next > 10 * frame_ms)
      next = now;  // after a stall, do not race to catch up
  }
  return 0;
}

}  // namespace

int run_gallery(const GallerySettings& settings) {
  platform::SdlSession sdl(settings.headless, false);
  if (!sdl.ok) {
    std::fprintf(stderr, "codeswap: cannot start SDL: %s\n", SDL_GetError());
    return 1;
  }
  SDL_Window* window = nullptr;
  if (!settings.headless) {
    window = open_window(settings.scale);
    if (!window) {
      std::fprintf(stderr, "codeswap: cannot open a window (%s); try --headless\n", SDL_GetError());
      return 1;
    }
  }
  int code = 1;
  {
    GalleryRuntime runtime(settings, window);
    if (!runtime.ok())
      std::fprintf(stderr, "codeswap: %s\n", runtime.error().c_str());
    else
      code = window ? run_window(runtime) : run_headless(runtime);
  }
  if (window) SDL_DestroyWindow(window);
  return code;
}

}  // namespace gallery
