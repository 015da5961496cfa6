#pragma once
// The gallery assembled on the platform: assets, renderer, scene with one screen per page,
// sound, particles and dialogs. Windowed runs draw into the window and show platform dialogs
// as overlays; headless runs keep virtual time (each frame moves the clock by one frame) and
// leave dialogs for a script or a test to answer.

#include <memory>
#include <string>

#include "gallery/gallery_settings.h"

struct SDL_Window;

namespace platform {
class Dialogs;
class OverlayDialogs;
class Scene;
class SceneStage;
class SdlRenderer;
}  // namespace platform

namespace gallery {

class GalleryRuntime {
 public:
  // Builds everything; error() says what failed when ok() is false.
  GalleryRuntime(GallerySettings settings, SDL_Window* window);
  ~GalleryRuntime();
  GalleryRuntime(const GalleryRuntime&) = delete;
  GalleryRuntime& operator=(const GalleryRuntime&) = delete;

  bool ok() const { return error_.empty(); }
  const std::string& error() const { return error_; }
  bool headless() const { return window_ == nullptr; }
  const GallerySettings& settings() const { return settings_; }

  platform::Scene& scene();
  platform::SdlRenderer& renderer();
  platform::Dialogs& dialogs();
  // The dialogs drawn over the scene, in a window; null headless.
  platform::OverlayDialogs* overlay();

  // Opens the first page.
  void start();
  void frame();
  bool screenshot(const std::string& path);
  // Headless: lets time pass without frames, as while the window is in the background.
  void pass_time(double seconds);

  // The in-process clipboard of headless runs; the toolkit's controls never read it.
  std::string clipboard;

 private:
  GallerySettings settings_;
  SDL_Window* window_;
  std::unique_ptr<platform::SceneStage> stage_;
  std::string error_;
};

}  // namespace gallery
