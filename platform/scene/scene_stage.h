#pragma once
// What a program on the scene runtime stands on: its art, a renderer for a window or for
// headless runs, sound, and the scene with its clock, particles and dialogs. In a window the
// scene keeps real time and dialogs are overlays; headless it keeps virtual time (moved by
// the program), particles start from a fixed seed so runs repeat, and a script answers dialogs.
// The app and the gallery each build their own screens and facilities on top.

#include <functional>
#include <memory>
#include <string>

struct SDL_Window;

namespace platform {

class AssetStore;
class Dialogs;
class FontMetrics;
class OverlayDialogs;
class Particles;
class Renderer;
class Scene;
class SdlRenderer;

// Draws headless in place of SDL's software renderer: one that fills no pixels, for a harness
// that runs many frames a second.
using HeadlessRendererFactory =
    std::function<std::unique_ptr<Renderer>(const AssetStore&, FontMetrics&)>;

struct SceneStageSettings {
  std::string asset_dir;  // empty: the default folder
  std::string font_dir;   // searched before the system's font folders; may be empty
  int width = 0;
  int height = 0;
  int frame_rate = 0;
  HeadlessRendererFactory headless_renderer;  // headless only; null: SDL's
};

class SceneStage {
 public:
  // Builds everything; error() says what failed. Art that cannot be loaded is not an error:
  // asset_error() says what is missing and the stage draws without it.
  SceneStage(const SceneStageSettings& settings, SDL_Window* window);
  ~SceneStage();
  SceneStage(const SceneStage&) = delete;
  SceneStage& operator=(const SceneStage&) = delete;

  const std::string& error() const { return error_; }
  const std::string& asset_error() const { return asset_error_; }
  bool headless() const { return window_ == nullptr; }

  Scene& scene();
  Dialogs& dialogs();
  // The dialogs drawn over the scene, in a window; null headless.
  OverlayDialogs* overlay();
  Particles& particles();
  // The SDL renderer; null when a stand-in draws.
  SdlRenderer* sdl_renderer();

  // Headless: moves virtual time on by one frame, or by `seconds` without a frame.
  void advance_frame();
  void pass_time(double seconds);
  bool screenshot(const std::string& path);

  // Ends the scene and its particles while the dialogs are still there: instances may still
  // call into the facilities as the scene ends. The destructor does it when not done before.
  void end_scene();

 private:
  struct Parts;
  SDL_Window* window_;
  int frame_rate_;
  std::unique_ptr<Parts> parts_;
  std::string error_;
  std::string asset_error_;
};

}  // namespace platform
