#pragma once
// The app assembled on the platform: every facility, the scene with the five screens, and the
// App they serve. Windowed runs use the real desktop facilities; headless runs keep virtual
// time, an in-process clipboard, dialogs answered by a script, and record URLs instead of
// opening them.

#include <functional>
#include <memory>
#include <string>

#include "app/app.h"
#include "platform/http/http_client.h"
#include "platform/render/renderer.h"
#include "platform/scene/scene_stage.h"

struct SDL_Window;

namespace platform {
class AssetStore;
class DebugLog;
class FileAnalytics;
class ManualClock;
class MemoryClipboard;
class RecordingUrlOpener;
class SdlRenderer;
class SdlAudio;
class TtfFontMetrics;
class FocusAndPause;
class OverlayDialogs;
}  // namespace platform

namespace codeswap {

// Facilities that a headless test or fuzz target puts in place of the real ones: requests it
// answers itself, and drawing that fills no pixels, for many frames a second.
struct AppRuntimeFakes {
  std::unique_ptr<platform::HttpClient> http;  // null: libcurl
  platform::HeadlessRendererFactory renderer;  // null: SDL's software renderer
};

class AppRuntime {
 public:
  // Builds everything; error() says what failed when ok() is false.
  AppRuntime(AppSettings settings, SDL_Window* window, AppRuntimeFakes fakes = {});
  ~AppRuntime();
  AppRuntime(const AppRuntime&) = delete;
  AppRuntime& operator=(const AppRuntime&) = delete;

  bool ok() const { return error_.empty(); }
  const std::string& error() const { return error_; }
  bool headless() const { return window_ == nullptr; }

  App& app() { return app_; }
  platform::Scene& scene();
  // The SDL renderer; null when a fake draws instead.
  platform::SdlRenderer* sdl_renderer();

  // Opens the first screen.
  void start();
  // One frame. In a window the HTTP replies that arrived become events first; headless,
  // virtual time moves on by one frame and replies come only through settle().
  void frame();
  // Waits, without running a frame, until every pending request has its reply (at most
  // `seconds`); the replies reach the instances in the next frame. False on time-out.
  bool settle(double seconds);
  bool screenshot(const std::string& path);
  // Headless: lets time pass without frames, as while the app is in the background.
  void pass_time(double seconds);

  // Headless facilities, for scripts and tests (null in a window).
  platform::MemoryClipboard* memory_clipboard();
  platform::RecordingUrlOpener* recorded_urls();
  platform::FileAnalytics& analytics();
  platform::FocusAndPause& focus();
  // The dialogs drawn over the scene, in a window; they take the input while one is open.
  platform::OverlayDialogs* overlay();

 private:
  struct Parts;
  void deliver_http();
  App app_;
  SDL_Window* window_;
  std::unique_ptr<Parts> parts_;
  std::string error_;
};

}  // namespace codeswap
