#include "app/app_runtime.h"

#include <SDL.h>

#include <algorithm>
#include <chrono>

#include "app/screens.h"
#include "app/stop_signals.h"
#include "platform/assets/asset_store.h"
#include "platform/audio/sdl_audio.h"
#include "platform/device/analytics.h"
#include "platform/device/clipboard.h"
#include "platform/device/debug_log.h"
#include "platform/device/focus_and_pause.h"
#include "platform/device/mobile_extension.h"
#include "platform/device/random.h"
#include "platform/device/url_opener.h"
#include "platform/dialogs/overlay_dialogs.h"
#include "platform/dialogs/scripted_dialogs.h"
#include "platform/http/curl_http_client.h"
#include "platform/particles/particles.h"
#include "platform/render/sdl_renderer.h"
#include "platform/render/ttf_font_metrics.h"
#include "platform/scene/scene.h"
#include "platform/storage/atomic_file.h"
#include "platform/storage/protected_map.h"
#include "platform/time/clock.h"
#include "ui/text/text_entry.h"

namespace codeswap {

struct AppRuntime::Parts {
  platform::AssetStore assets;
  std::unique_ptr<platform::TtfFontMetrics> metrics;
  std::unique_ptr<platform::Renderer> renderer;
  platform::SdlRenderer* sdl_renderer = nullptr;  // the renderer, unless a fake draws
  std::unique_ptr<platform::Scene> scene;
  std::unique_ptr<platform::SdlAudio> audio;
  std::unique_ptr<platform::Particles> particles;
  std::unique_ptr<platform::Dialogs> dialogs;
  platform::OverlayDialogs* overlay = nullptr;  // the dialogs, in a window
  std::unique_ptr<platform::HttpClient> http;
  std::unique_ptr<platform::Clipboard> clipboard;
  std::unique_ptr<platform::UrlOpener> urls;
  std::unique_ptr<platform::MobileExtension> mobile;
  std::unique_ptr<platform::FileAnalytics> analytics;
  std::unique_ptr<platform::SodiumProtectedMap> settings_file;
  platform::FocusAndPause focus;
  platform::RealClock real_clock;
  platform::ManualClock virtual_clock{platform::RealClock().now()};
};

AppRuntime::AppRuntime(AppSettings settings, SDL_Window* window, AppRuntimeFakes fakes)
    : window_(window), parts_(new Parts) {
  app_.settings = std::move(settings);
  const AppSettings& s = app_.settings;
  Parts& p = *parts_;
  platform::debug_log().set_file(app_.data_file(platform::kDebugLogFileName));
  // A kill in the middle of a write leaves its temporary file; the records themselves are whole.
  platform::remove_stale_temporaries(s.data_dir);

  std::vector<std::string> font_dirs = platform::AssetStore::default_font_dirs();
  if (!s.font_dir.empty()) font_dirs.insert(font_dirs.begin(), s.font_dir);
  const std::string asset_dir = s.asset_dir.empty() ? platform::AssetStore::default_dir() : s.asset_dir;
  if (!p.assets.load(asset_dir, font_dirs)) platform::debug_log().warn(p.assets.error() + "; drawing without art");
  p.metrics = std::make_unique<platform::TtfFontMetrics>(p.assets);

  const int w = platform::Scene::default_width, h = platform::Scene::default_height;
  if (fakes.renderer && !window) {
    p.renderer = fakes.renderer(p.assets, *p.metrics);
  } else {
    std::unique_ptr<platform::SdlRenderer> sdl =
        window ? platform::SdlRenderer::windowed(p.assets, *p.metrics, window, w, h)
               : platform::SdlRenderer::headless(p.assets, *p.metrics, w, h);
    p.sdl_renderer = sdl.get();
    p.renderer = std::move(sdl);
  }
  if (!p.renderer) {
    error_ = std::string("cannot create a renderer: ") + SDL_GetError();
    return;
  }
  p.audio = std::make_unique<platform::SdlAudio>(p.assets);
  p.scene = std::make_unique<platform::Scene>(*p.renderer, w, h, s.frame_rate);
  p.scene->set_audio(p.audio.get());
  p.scene->set_clock(window ? static_cast<const platform::Clock*>(&p.real_clock) : &p.virtual_clock);
  // Headless runs repeat exactly, so their particles always start from the same seed.
  p.particles = std::make_unique<platform::Particles>(*p.scene, window ? platform::entropy_seed() : 1);
  p.scene->set_particles(p.particles.get());
  if (window) {
    auto overlay = std::make_unique<platform::OverlayDialogs>(*p.scene);
    p.overlay = overlay.get();
    p.dialogs = std::move(overlay);
  } else {
    p.dialogs = std::make_unique<platform::ScriptedDialogs>(*p.scene);
  }

  if (fakes.http) {
    p.http = std::move(fakes.http);
  } else {
    platform::CurlHttpClient::Settings http;
    http.total_timeout = std::chrono::seconds(s.http_timeout_seconds);
    p.http = std::make_unique<platform::CurlHttpClient>(http);
  }
  if (window) {
    p.clipboard = std::make_unique<platform::SdlClipboard>();
    p.urls = std::make_unique<platform::SdlUrlOpener>();
  } else {
    p.clipboard = std::make_unique<platform::MemoryClipboard>();
    p.urls = std::make_unique<platform::RecordingUrlOpener>();
  }
  p.mobile = std::make_unique<platform::DesktopMobileExtension>(*p.clipboard, *p.urls);
  p.analytics = std::make_unique<platform::FileAnalytics>(app_.data_file(platform::kAnalyticsFileName));
  p.settings_file = std::make_unique<platform::SodiumProtectedMap>(s.settings_key);

  AppServices& sv = app_.services;
  sv.scene = p.scene.get();
  sv.http = p.http.get();
  sv.dialogs = p.dialogs.get();
  sv.clipboard = p.clipboard.get();
  sv.mobile = p.mobile.get();
  sv.urls = p.urls.get();
  sv.analytics = p.analytics.get();
  sv.settings_file = p.settings_file.get();
  sv.clock = p.scene->clock();
  sv.focus = &p.focus;
  sv.particles = p.particles.get();
  sv.system = platform::current_system_info();
  ui::set_dialogs(p.dialogs.get());  // the toolkit's text and number entry
  set_app(&app_);
  add_screens(*p.scene);
}

AppRuntime::~AppRuntime() {
  Parts& p = *parts_;
  // Instances may still call into the facilities while the scene ends.
  p.particles.reset();
  p.scene.reset();
  ui::set_dialogs(nullptr);
  p.dialogs.reset();
  set_app(nullptr);
}

platform::Scene& AppRuntime::scene() { return *parts_->scene; }
platform::SdlRenderer* AppRuntime::sdl_renderer() { return parts_->sdl_renderer; }
platform::MemoryClipboard* AppRuntime::memory_clipboard() {
  return dynamic_cast<platform::MemoryClipboard*>(parts_->clipboard.get());
}
platform::RecordingUrlOpener* AppRuntime::recorded_urls() {
  return dynamic_cast<platform::RecordingUrlOpener*>(parts_->urls.get());
}
platform::FileAnalytics& AppRuntime::analytics() { return *parts_->analytics; }
platform::FocusAndPause& AppRuntime::focus() { return parts_->focus; }
platform::OverlayDialogs* AppRuntime::overlay() { return parts_->overlay; }

void AppRuntime::start() { parts_->scene->start("rm_start"); }

void AppRuntime::deliver_http() {
  for (platform::HttpReply& r : parts_->http->poll()) {
    if (!r.ok()) platform::debug_log().write("request " + std::to_string(r.id) + " failed: " + r.error);
    parts_->scene->post_http(platform::AsyncEvent{r.id, r.status, std::move(r.result), 0});
  }
}

void AppRuntime::frame() {
  // Headless runs take replies only when a script settles, so how many frames a run takes
  // never depends on how fast the network answers.
  if (headless()) parts_->virtual_clock.advance(1000000 / app_.settings.frame_rate);
  else deliver_http();
  parts_->scene->frame();
  // A pause counts only in the frame it arrives: one reported on another screen (or the
  // window's first focus at start) must not fire when a game is opened later.
  parts_->focus.take_pause_report();
}

bool AppRuntime::settle(double seconds) {
  using clock = std::chrono::steady_clock;
  const auto deadline = clock::now() + std::chrono::duration_cast<clock::duration>(std::chrono::duration<double>(seconds));
  platform::HttpClient& http = *parts_->http;
  while (!http.idle()) {
    const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - clock::now());
    if (left.count() <= 0 || stop_requested()) return false;
    // In slices, so that a stop signal is seen while a reply is slow to come.
    http.wait_for_any(std::min(left, std::chrono::milliseconds(100)));
    deliver_http();
  }
  return true;
}

bool AppRuntime::screenshot(const std::string& path) {
  return parts_->sdl_renderer && parts_->sdl_renderer->save_png(path);
}

void AppRuntime::pass_time(double seconds) {
  if (headless()) parts_->virtual_clock.advance(static_cast<int64_t>(seconds * 1000000));
}

}  // namespace codeswap
