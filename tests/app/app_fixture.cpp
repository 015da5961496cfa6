#include "app_fixture.h"

#include <SDL.h>

#include <algorithm>
#include <random>

#include "app/clipboard.h"
#include "platform/render/recording_renderer.h"
#include "platform/scene/scene.h"

namespace codeswap {
namespace {

// Keeps the calls of the frame being drawn only, so a long run does not pile them up.
class LastFrameRenderer : public platform::RecordingRenderer {
 public:
  using RecordingRenderer::RecordingRenderer;
  void begin_frame(int colour) override {
    forget();
    RecordingRenderer::begin_frame(colour);
  }
};

}  // namespace

FakeService::FakeService() {
  server_.Post("/work.php", [this](const httplib::Request& req, httplib::Response& res) {
    Answer answer;
    {
      std::lock_guard<std::mutex> lock(mutex_);
      bodies_.push_back(req.body);
      const std::string action = req.has_param("Action") ? req.get_param_value("Action") : "";
      auto it = answers_.find(action);
      if (it == answers_.end()) {
        res.status = 400;
        res.set_content("{\"default\":1}", "application/json");
        return;
      }
      answer = it->second;
    }
    std::this_thread::sleep_for(answer.delay);
    res.status = answer.status;
    if (answer.cut_short) {
      res.set_content_provider(1000, "application/json",
                               [](size_t, size_t, httplib::DataSink& sink) {
                                 sink.write("{\"data\":[", 9);
                                 return false;  // the connection closes before the promised length
                               });
      return;
    }
    res.set_content(answer.body, "application/json");
  });
  port_ = server_.bind_to_any_port("127.0.0.1");
  thread_ = std::thread([this] { server_.listen_after_bind(); });
}

FakeService::~FakeService() {
  server_.stop();
  thread_.join();
}

std::string FakeService::endpoint() const {
  return "http://127.0.0.1:" + std::to_string(port_) + "/work.php";
}

void FakeService::answer(const std::string& action, const std::string& body, int status) {
  std::lock_guard<std::mutex> lock(mutex_);
  answers_[action] = Answer{body, status};
}

void FakeService::cut_short(const std::string& action) {
  std::lock_guard<std::mutex> lock(mutex_);
  answers_[action] = Answer{"", 200, true};
}

void FakeService::stall(const std::string& action, std::chrono::milliseconds delay) {
  std::lock_guard<std::mutex> lock(mutex_);
  answers_[action].delay = delay;
}

std::vector<std::string> FakeService::bodies() const {
  std::lock_guard<std::mutex> lock(mutex_);
  return bodies_;
}

std::vector<std::string> FakeService::bodies_of(const std::string& action) const {
  std::vector<std::string> out;
  for (const std::string& b : bodies())
    if (b.rfind("Action=" + action + "&", 0) == 0) out.push_back(b);
  return out;
}

void AppTest::SetUp() {
  ASSERT_EQ(SDL_Init(SDL_INIT_VIDEO | SDL_INIT_EVENTS), 0) << SDL_GetError();
  data_dir = std::filesystem::temp_directory_path() /
             ("codeswap-app-test-" + std::to_string(std::random_device{}()));
  std::filesystem::create_directories(data_dir);
  settings.endpoint = service.endpoint();
  settings.data_dir = data_dir.string();
  settings.headless = true;
}

void AppTest::TearDown() {
  runtime.reset();
  std::filesystem::remove_all(data_dir);
  SDL_Quit();
}

void AppTest::start_app() {
  AppRuntimeFakes fakes;
  if (!draws_pixels)
    fakes.renderer = [](const platform::AssetStore& assets, platform::FontMetrics& metrics) {
      return std::make_unique<LastFrameRenderer>(assets, metrics);
    };
  runtime = std::make_unique<AppRuntime>(settings, nullptr, std::move(fakes));
  ASSERT_TRUE(runtime->ok()) << runtime->error();
  runtime->start();
}

void AppTest::frames(int n) {
  for (int i = 0; i < n; ++i) runtime->frame();
}

void AppTest::settle_frame() {
  ASSERT_TRUE(runtime->settle(10));
  runtime->frame();
}

std::vector<std::string> AppTest::toasts() {
  std::vector<std::string> out;
  for (clipboard* t : scene().all<clipboard>()) out.push_back(t->textclipboard);
  return out;
}

bool AppTest::toast_shown(const std::string& text) {
  const std::vector<std::string> shown = toasts();
  return std::find(shown.begin(), shown.end(), text) != shown.end();
}

void AppTest::tap(double x, double y) {
  scene().input().press_pointer(x, y);
  frames(1);
  scene().input().release_pointer(x, y);
  frames(3);
}

ui::ui_button* AppTest::button(const std::string& name) {
  for (ui::ui_button* b : scene().all<ui::ui_button>())
    if (b->uiControlName == name) return b;
  return nullptr;
}

void AppTest::tap_button(const std::string& name) {
  ui::ui_button* b = button(name);
  ASSERT_NE(b, nullptr) << name;
  tap(b->x + 20, b->y + 20);
}

}  // namespace codeswap
