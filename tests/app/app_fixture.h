#pragma once
// A headless app against a fake code-exchange service on a loopback port: the test decides what
// each action answers and sees every body the app sent.

#include <gtest/gtest.h>
#include <httplib.h>

#include <chrono>
#include <filesystem>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "app/app_runtime.h"
#include "platform/scene/scene.h"
#include "ui/core/ui_button.h"

namespace codeswap {

class FakeService {
 public:
  FakeService();
  ~FakeService();
  std::string endpoint() const;
  // The body answered to every later request of this action ("" answers an empty body).
  void answer(const std::string& action, const std::string& body, int status = 200);
  // Every later request of this action gets only the start of its body before the connection
  // closes.
  void cut_short(const std::string& action);
  // Every later request of this action waits this long before its answer.
  void stall(const std::string& action, std::chrono::milliseconds delay);
  std::vector<std::string> bodies() const;  // every body received, in order
  std::vector<std::string> bodies_of(const std::string& action) const;

 private:
  httplib::Server server_;
  int port_ = -1;
  std::thread thread_;
  mutable std::mutex mutex_;
  struct Answer {
    std::string body;
    int status = 200;
    bool cut_short = false;
    std::chrono::milliseconds delay{0};
  };
  std::map<std::string, Answer> answers_;
  std::vector<std::string> bodies_;
};

class AppTest : public ::testing::Test {
 protected:
  void SetUp() override;
  void TearDown() override;
  // Builds and starts the app (the start screen sends GetList at once).
  void start_app();
  void frames(int n);
  // Lets every pending request get its reply, then runs the frame that delivers it.
  void settle_frame();
  AppState& state() { return runtime->app().state; }
  platform::Scene& scene() { return runtime->scene(); }
  template <class T>
  size_t count() {
    return scene().template all<T>().size();
  }
  std::vector<std::string> toasts();
  bool toast_shown(const std::string& text);
  // A press and release at one point, with the frames a tap takes.
  void tap(double x, double y);
  // The button of that control name on the screen, or null.
  ui::ui_button* button(const std::string& name);
  // Taps the named button near its top-left corner; fails the test when there is none.
  void tap_button(const std::string& name);

  // The app draws through a stand-in that fills no pixels (most tests run hundreds of frames
  // and look at instances, not pixels); a test that reads pixels sets this before start_app().
  bool draws_pixels = false;
  std::filesystem::path data_dir;
  FakeService service;
  AppSettings settings;
  std::unique_ptr<AppRuntime> runtime;
};

}  // namespace codeswap
