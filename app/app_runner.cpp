#include "app/app_runner.h"

#include <SDL.h>
#include <SDL_image.h>
#include <SDL_ttf.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>

#include "app/screens.h"
#include "platform/assets/asset_store.h"
#include "platform/audio/sdl_audio.h"
#include "platform/input/sdl_event_pump.h"
#include "platform/render/sdl_renderer.h"
#include "platform/render/ttf_font_metrics.h"
#include "platform/scene/scene.h"
#include "platform/time/clock.h"

namespace codeswap {

struct AppRunner::Parts {
  platform::AssetStore assets;
  std::unique_ptr<platform::TtfFontMetrics> metrics;
  std::unique_ptr<platform::SdlRenderer> renderer;
  std::unique_ptr<platform::Scene> scene;
  std::unique_ptr<platform::SdlAudio> audio;
  platform::RealClock real_clock;
  platform::ManualClock virtual_clock{platform::RealClock().now()};
  SDL_Window* window = nullptr;
};

AppRunner::AppRunner(AppSettings settings) : settings_(std::move(settings)), parts_(new Parts) {}

AppRunner::~AppRunner() {
  if (parts_) {
    parts_->scene.reset();
    parts_->audio.reset();
    parts_->renderer.reset();
    parts_->metrics.reset();
    if (parts_->window) SDL_DestroyWindow(parts_->window);
  }
  TTF_Quit();
  IMG_Quit();
  SDL_Quit();
}

int AppRunner::run() {
  if (settings_.headless) {
    // No display: SDL's dummy drivers, unless the caller chose others.
    setenv("SDL_VIDEODRIVER", "dummy", 0);
    setenv("SDL_AUDIODRIVER", "dummy", 0);
  }
  if (SDL_Init(SDL_INIT_VIDEO | SDL_INIT_EVENTS | SDL_INIT_TIMER) != 0) {
    std::fprintf(stderr, "codeswap: cannot start SDL: %s\n", SDL_GetError());
    return 1;
  }
  IMG_Init(IMG_INIT_PNG);
  TTF_Init();
  std::vector<std::string> font_dirs = platform::AssetStore::default_font_dirs();
  if (!settings_.font_dir.empty()) font_dirs.insert(font_dirs.begin(), settings_.font_dir);
  const std::string asset_dir = settings_.asset_dir.empty() ? platform::AssetStore::default_dir() : settings_.asset_dir;
  if (!parts_->assets.load(asset_dir, font_dirs))
    std::fprintf(stderr, "codeswap: %s; drawing without art\n", parts_->assets.error().c_str());
  parts_->metrics = std::make_unique<platform::TtfFontMetrics>(parts_->assets);
  return settings_.headless ? run_headless() : run_window();
}

int AppRunner::run_headless() {
  Parts& p = *parts_;
  const int w = platform::Scene::default_width, h = platform::Scene::default_height;
  p.renderer = platform::SdlRenderer::headless(p.assets, *p.metrics, w, h);
  if (!p.renderer) {
    std::fprintf(stderr, "codeswap: cannot create the headless renderer: %s\n", SDL_GetError());
    return 1;
  }
  p.audio = std::make_unique<platform::SdlAudio>(p.assets);
  p.scene = std::make_unique<platform::Scene>(*p.renderer, w, h, settings_.frame_rate);
  p.scene->set_clock(&p.virtual_clock);
  p.scene->set_audio(p.audio.get());
  add_screens(*p.scene);
  p.scene->start("rm_start");
  const int64_t frame_micros = 1000000 / settings_.frame_rate;
  for (int i = 0; i < settings_.frames; ++i) {
    p.virtual_clock.advance(frame_micros);
    p.scene->frame();
  }
  if (!settings_.screenshot.empty()) {
    if (!p.renderer->save_png(settings_.screenshot)) return 1;
    std::printf("codeswap: screenshot written to %s\n", settings_.screenshot.c_str());
  }
  return 0;
}

int AppRunner::run_window() {
  Parts& p = *parts_;
  const int w = platform::Scene::default_width, h = platform::Scene::default_height;
  double scale = settings_.scale;
  if (scale <= 0) {
    SDL_Rect usable{0, 0, w, h};
    if (SDL_GetDisplayUsableBounds(0, &usable) != 0) usable = SDL_Rect{0, 0, w, h};
    scale = std::min(0.92 * usable.w / w, 0.92 * usable.h / h);
    if (scale <= 0) scale = 0.5;
  }
  p.window = SDL_CreateWindow("codeswap", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                              static_cast<int>(std::lround(w * scale)), static_cast<int>(std::lround(h * scale)),
                              SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI);
  if (!p.window) {
    std::fprintf(stderr, "codeswap: cannot open a window: %s\n", SDL_GetError());
    return 1;
  }
  p.renderer = platform::SdlRenderer::windowed(p.assets, *p.metrics, p.window, w, h);
  if (!p.renderer) {
    std::fprintf(stderr, "codeswap: cannot create a renderer: %s\n", SDL_GetError());
    return 1;
  }
  p.audio = std::make_unique<platform::SdlAudio>(p.assets);
  p.scene = std::make_unique<platform::Scene>(*p.renderer, w, h, settings_.frame_rate);
  p.scene->set_clock(&p.real_clock);
  p.scene->set_audio(p.audio.get());
  add_screens(*p.scene);
  p.scene->start("rm_start");
  SDL_StartTextInput();
  platform::SdlRenderer* renderer = p.renderer.get();
  platform::SdlEventPump pump([renderer](int wx, int wy, double& sx, double& sy) {
    renderer->window_to_screen(wx, wy, sx, sy);
  });
  const double frame_ms = 1000.0 / settings_.frame_rate;
  double next = static_cast<double>(SDL_GetTicks64());
  for (;;) {
    const platform::PumpResult events = pump.pump(p.scene->input());
    if (events.quit) break;
    if (events.targets_lost) renderer->targets_lost();
    p.scene->frame();
    next += frame_ms;
    const double now = static_cast<double>(SDL_GetTicks64());
    if (next > now) SDL_Delay(static_cast<Uint32>(next - now));
    else if (now - next > 10 * frame_ms) next = now;  // after a stall, do not race to catch up
  }
  return 0;
}

}  // namespace codeswap
