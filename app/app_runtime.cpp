#include "app/app_runtime.h"

#include <SDL.h>

#include <algorithm>
#include <chrono>

#include "app/screens.h"
#include "app/stop_signals.h"
#include "platform/device/analytics.h"
#include "platform/device/clipboard.h"
#include "platform/device/debug_log.h"
#include "platform/device/focus_and_pause.h"
#include "platform/device/mobile_extension.h"
#include "platform/device/url_opener.h"
#include "platform/http/http_client.h"
#include "platform/scene/scene.h"
#include "platform/scene/scene_stage.h"
#include "platform/storage/atomic_file.h"
#include "platform/storage/protected_map.h"
#include "ui/text/text_entry.h"

namespace codeswap {

struct AppRuntime::Parts {
  std::unique_ptr<platform::SceneStage> stage;
  std::unique_ptr<platform::HttpClient> http;
  std::unique_ptr<platform::Clipboard> clipboard;
  std::unique_ptr<platform::UrlOpener> urls;
  std::unique_ptr<platform::MobileExtension> mobile;
  std::unique_ptr<platform::FileAnalytics> analytics;
  std::unique_ptr<platform::SodiumProtectedMap> settings_file;
  platform::FocusAndPause focus;
};

AppRuntime::AppRuntime(AppSettings settings, SDL_Window* window, AppRuntimeFakes fakes)
    : window_(window), parts_(new Parts) {
  app_.settings = std::move(settings);
  const AppSettings& s = app_.settings;
  Parts& p = *parts_;
  platform::debug_log().set_file(app_.data_file(platform::kDebugLogFileName));
  // A kill in the middle of a write leaves its temporary file; the records themselves are whole.
  platform::remove_stale_temporaries(s.data_dir);

  platform::SceneStageSettings stage;
  stage.asset_dir = s.asset_dir;
  stage.font_dir = s.font_dir;
  stage.width = platform::Scene::default_width;
  stage.height = platform::Scene::default_height;
  stage.frame_rate = s.frame_rate;
  stage.headless_renderer = std::move(fakes.renderer);
  p.stage = std::make_unique<platform::SceneStage>(stage, window);
  if (!p.stage->asset_error().empty()) platform::debug_log().warn(p.stage->asset_error() + "; drawing without art");
  if (!p.stage->error().empty()) {
    error_ = p.stage->error();
    return;
  }
  platform::Scene& scene = p.stage->scene();

  if (fakes.http) {
    p.http = std::move(fakes.http);
  } else {
    p.http = platform::make_system_http_client(std::chrono::seconds(s.http_timeout_seconds));
  }
  if (window) {
    p.clipboard = platform::make_system_clipboard();
    p.urls = platform::make_system_url_opener();
    p.mobile = platform::make_system_mobile_extension(*p.clipboard, *p.urls);
  } else {
    p.clipboard = std::make_unique<platform::MemoryClipboard>();
    p.urls = std::make_unique<platform::RecordingUrlOpener>();
    p.mobile = std::make_unique<platform::DesktopMobileExtension>(*p.clipboard, *p.urls);
  }
  p.analytics = std::make_unique<platform::FileAnalytics>(app_.data_file(platform::kAnalyticsFileName));
  p.settings_file = std::make_unique<platform::SodiumProtectedMap>(s.settings_key);

  AppServices& sv = app_.services;
  sv.scene = &scene;
  sv.http = p.http.get();
  sv.dialogs = &p.stage->dialogs();
  sv.clipboard = p.clipboard.get();
  sv.mobile = p.mobile.get();
  sv.urls = p.urls.get();
  sv.analytics = p.analytics.get();
  sv.settings_file = p.settings_file.get();
  sv.clock = scene.clock();
  sv.focus = &p.focus;
  sv.particles = &p.stage->particles();
  sv.system = platform::current_system_info();
  ui::set_dialogs(sv.dialogs);  // the toolkit's text and number entry
  set_app(&app_);
  add_screens(scene);
}

AppRuntime::~AppRuntime() {
  parts_->stage->end_scene();
  ui::set_dialogs(nullptr);
  set_app(nullptr);
}

platform::Scene& AppRuntime::scene() { return parts_->stage->scene(); }
platform::SdlRenderer* AppRuntime::sdl_renderer() { return parts_->stage->sdl_renderer(); }
platform::MemoryClipboard* AppRuntime::memory_clipboard() {
  return dynamic_cast<platform::MemoryClipboard*>(parts_->clipboard.get());
}
platform::RecordingUrlOpener* AppRuntime::recorded_urls() {
  return dynamic_cast<platform::RecordingUrlOpener*>(parts_->urls.get());
}
platform::FileAnalytics& AppRuntime::analytics() { return *parts_->analytics; }
platform::FocusAndPause& AppRuntime::focus() { return parts_->focus; }
platform::OverlayDialogs* AppRuntime::overlay() { return parts_->stage->overlay(); }

void AppRuntime::start() { parts_->stage->scene().start("rm_start"); }

void AppRuntime::deliver_http() {
  for (platform::HttpReply& r : parts_->http->poll()) {
    if (!r.ok()) platform::debug_log().write("request " + std::to_string(r.id) + " failed: " + r.error);
    parts_->stage->scene().post_http(platform::AsyncEvent{r.id, r.status, std::move(r.result), 0});
  }
}

void AppRuntime::frame() {
  // Headless runs take replies only when a script settles, so how many frames a run takes
  // never depends on how fast the network answers.
  if (headless()) parts_->stage->advance_frame();
  else deliver_http();
  parts_->stage->scene().frame();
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

bool AppRuntime::screenshot(const std::string& path) { return parts_->stage->screenshot(path); }

void AppRuntime::pass_time(double seconds) { parts_->stage->pass_time(seconds); }

}  // namespace codeswap
