#include "platform/scene/scene_stage.h"

#include <SDL.h>

#include <vector>

#include "platform/assets/asset_store.h"
#include "platform/audio/sdl_audio.h"
#include "platform/device/random.h"
#include "platform/dialogs/overlay_dialogs.h"
#include "platform/dialogs/scripted_dialogs.h"
#include "platform/particles/particles.h"
#include "platform/render/late_faces.h"
#include "platform/render/sdl_renderer.h"
#include "platform/render/ttf_font_metrics.h"
#include "platform/scene/scene.h"
#include "platform/time/clock.h"

namespace platform {

struct SceneStage::Parts {
  AssetStore assets;
  std::unique_ptr<LateFaces> late_faces = make_late_faces();
  std::unique_ptr<TtfFontMetrics> metrics;
  std::unique_ptr<Renderer> renderer;
  SdlRenderer* sdl_renderer = nullptr;  // the renderer, unless a stand-in draws
  std::unique_ptr<Scene> scene;
  std::unique_ptr<SdlAudio> audio;
  std::unique_ptr<Particles> particles;
  std::unique_ptr<Dialogs> dialogs;
  OverlayDialogs* overlay = nullptr;  // the dialogs, in a window
  RealClock real_clock;
  ManualClock virtual_clock{RealClock().now()};
};

SceneStage::SceneStage(const SceneStageSettings& settings, SDL_Window* window)
    : window_(window), frame_rate_(settings.frame_rate), parts_(new Parts) {
  Parts& p = *parts_;
  std::vector<std::string> font_dirs = AssetStore::default_font_dirs();
  if (!settings.font_dir.empty()) font_dirs.insert(font_dirs.begin(), settings.font_dir);
  const std::string asset_dir =
      settings.asset_dir.empty() ? AssetStore::default_dir() : settings.asset_dir;
  if (!p.assets.load(asset_dir, font_dirs)) asset_error_ = p.assets.error();
  p.metrics = std::make_unique<TtfFontMetrics>(p.assets, p.late_faces.get());

  const int w = settings.width, h = settings.height;
  if (settings.headless_renderer && !window) {
    p.renderer = settings.headless_renderer(p.assets, *p.metrics);
  } else {
    std::unique_ptr<SdlRenderer> sdl =
        window ? SdlRenderer::windowed(p.assets, *p.metrics, window, w, h)
               : SdlRenderer::headless(p.assets, *p.metrics, w, h);
    p.sdl_renderer = sdl.get();
    p.renderer = std::move(sdl);
  }
  if (!p.renderer) {
    error_ = std::string("cannot create a renderer: ") + SDL_GetError();
    return;
  }
  p.audio = std::make_unique<SdlAudio>(p.assets);
  p.scene = std::make_unique<Scene>(*p.renderer, w, h, settings.frame_rate);
  p.scene->set_audio(p.audio.get());
  p.scene->set_clock(window ? static_cast<const Clock*>(&p.real_clock) : &p.virtual_clock);
  // Headless runs repeat exactly, so their particles always start from the same seed.
  p.particles = std::make_unique<Particles>(*p.scene, window ? entropy_seed() : 1);
  p.scene->set_particles(p.particles.get());
  if (window) {
    auto overlay = std::make_unique<OverlayDialogs>(*p.scene);
    p.overlay = overlay.get();
    p.dialogs = std::move(overlay);
  } else {
    p.dialogs = std::make_unique<ScriptedDialogs>(*p.scene);
  }
}

SceneStage::~SceneStage() {
  end_scene();
  parts_->dialogs.reset();
}

void SceneStage::end_scene() {
  parts_->particles.reset();
  parts_->scene.reset();
}

Scene& SceneStage::scene() { return *parts_->scene; }
Dialogs& SceneStage::dialogs() { return *parts_->dialogs; }
OverlayDialogs* SceneStage::overlay() { return parts_->overlay; }
Particles& SceneStage::particles() { return *parts_->particles; }
SdlRenderer* SceneStage::sdl_renderer() { return parts_->sdl_renderer; }

void SceneStage::advance_frame() {
  if (headless()) parts_->virtual_clock.advance(1000000 / frame_rate_);
}

void SceneStage::pass_time(double seconds) {
  if (headless()) parts_->virtual_clock.advance(static_cast<int64_t>(seconds * 1000000));
}

bool SceneStage::screenshot(const std::string& path) {
  return parts_->sdl_renderer && parts_->sdl_renderer->save_png(path);
}

}  // namespace platform
