#include "gallery/gallery_runtime.h"

#include <SDL.h>

#include "gallery/gallery_pages.h"
#include "gallery/notice.h"
#include "gallery/page_layout.h"
#include "gallery/routines.h"
#include "platform/assets/asset_store.h"
#include "platform/audio/sdl_audio.h"
#include "platform/device/random.h"
#include "platform/dialogs/overlay_dialogs.h"
#include "platform/dialogs/scripted_dialogs.h"
#include "platform/particles/particles.h"
#include "platform/render/sdl_renderer.h"
#include "platform/render/ttf_font_metrics.h"
#include "platform/scene/scene.h"
#include "platform/time/clock.h"
#include "ui/text/text_entry.h"

namespace gallery {

struct GalleryRuntime::Parts {
  platform::AssetStore assets;
  std::unique_ptr<platform::TtfFontMetrics> metrics;
  std::unique_ptr<platform::SdlRenderer> renderer;
  std::unique_ptr<platform::Scene> scene;
  std::unique_ptr<platform::SdlAudio> audio;
  std::unique_ptr<platform::Particles> particles;
  std::unique_ptr<platform::Dialogs> dialogs;
  platform::OverlayDialogs* overlay = nullptr;
  platform::RealClock real_clock;
  platform::ManualClock virtual_clock{platform::RealClock().now()};
};

GalleryRuntime::GalleryRuntime(GallerySettings settings, SDL_Window* window)
    : settings_(std::move(settings)), window_(window), parts_(new Parts) {
  Parts& p = *parts_;
  std::vector<std::string> font_dirs = platform::AssetStore::default_font_dirs();
  if (!settings_.font_dir.empty()) font_dirs.insert(font_dirs.begin(), settings_.font_dir);
  const std::string asset_dir =
      settings_.asset_dir.empty() ? platform::AssetStore::default_dir() : settings_.asset_dir;
  if (!p.assets.load(asset_dir, font_dirs)) {
    error_ = p.assets.error();
    return;
  }
  p.metrics = std::make_unique<platform::TtfFontMetrics>(p.assets);

  const int w = static_cast<int>(kScreenWidth), h = static_cast<int>(kScreenHeight);
  p.renderer = window ? platform::SdlRenderer::windowed(p.assets, *p.metrics, window, w, h)
                      : platform::SdlRenderer::headless(p.assets, *p.metrics, w, h);
  if (!p.renderer) {
    error_ = std::string("cannot create a renderer: ") + SDL_GetError();
    return;
  }
  p.audio = std::make_unique<platform::SdlAudio>(p.assets);
  p.scene = std::make_unique<platform::Scene>(*p.renderer, w, h, settings_.frame_rate);
  p.scene->clear_colour = kPageColour;
  p.scene->set_audio(p.audio.get());
  p.scene->set_clock(window ? static_cast<const platform::Clock*>(&p.real_clock)
                            : &p.virtual_clock);
  // Headless runs repeat exactly, so their particles always start from the same seed.
  p.particles =
      std::make_unique<platform::Particles>(*p.scene, window ? platform::entropy_seed() : 1);
  p.scene->set_particles(p.particles.get());
  if (window) {
    auto overlay = std::make_unique<platform::OverlayDialogs>(*p.scene);
    p.overlay = overlay.get();
    p.dialogs = std::move(overlay);
  } else {
    p.dialogs = std::make_unique<platform::ScriptedDialogs>(*p.scene);
  }
  ui::set_dialogs(p.dialogs.get());  // the text box's and edit box's questions
  notices().clear();
  register_routines();
  add_pages(*p.scene);
}

GalleryRuntime::~GalleryRuntime() {
  Parts& p = *parts_;
  // Instances may still call into the facilities while the scene ends.
  p.particles.reset();
  p.scene.reset();
  if (ui::dialogs() == p.dialogs.get()) ui::set_dialogs(nullptr);
  p.dialogs.reset();
}

platform::Scene& GalleryRuntime::scene() { return *parts_->scene; }
platform::SdlRenderer& GalleryRuntime::renderer() { return *parts_->renderer; }
platform::Dialogs& GalleryRuntime::dialogs() { return *parts_->dialogs; }
platform::OverlayDialogs* GalleryRuntime::overlay() { return parts_->overlay; }

void GalleryRuntime::start() { parts_->scene->start(pages().front().screen); }

void GalleryRuntime::frame() {
  if (headless()) parts_->virtual_clock.advance(1000000 / settings_.frame_rate);
  parts_->scene->frame();
}

bool GalleryRuntime::screenshot(const std::string& path) {
  return parts_->renderer->save_png(path);
}

void GalleryRuntime::pass_time(double seconds) {
  if (headless()) parts_->virtual_clock.advance(static_cast<int64_t>(seconds * 1000000));
}

}  // namespace gallery
