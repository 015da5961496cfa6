#pragma once
// The app as a whole: its state, its settings and the platform facilities it calls. One App
// exists per process (tests make their own); the app's objects reach it through app().

#include <filesystem>
#include <string>

#include "app/app_settings.h"
#include "app/app_state.h"
#include "platform/device/system_info.h"

namespace platform {
class Analytics;
class Clipboard;
class Clock;
class Dialogs;
class FocusAndPause;
class HttpClient;
class MobileExtension;
class Particles;
class ProtectedMap;
class Scene;
class UrlOpener;
}  // namespace platform

namespace codeswap {

struct AppServices {
  platform::Scene* scene = nullptr;
  platform::HttpClient* http = nullptr;
  platform::Dialogs* dialogs = nullptr;
  platform::Clipboard* clipboard = nullptr;
  platform::MobileExtension* mobile = nullptr;
  platform::UrlOpener* urls = nullptr;
  platform::Analytics* analytics = nullptr;
  platform::ProtectedMap* settings_file = nullptr;
  const platform::Clock* clock = nullptr;
  platform::FocusAndPause* focus = nullptr;
  platform::Particles* particles = nullptr;
  platform::SystemInfo system;
};

struct App {
  AppState state;
  AppSettings settings;
  AppServices services;

  std::filesystem::path data_file(const std::string& name) const {
    return std::filesystem::path(settings.data_dir) / name;
  }
};

// The process's app. Whoever builds the app (the program, a test) sets it first.
App& app();
void set_app(App* app);

}  // namespace codeswap
