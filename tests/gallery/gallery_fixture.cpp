#include "gallery_fixture.h"

#include <SDL.h>

#include <random>

#include "gallery/gallery_desk.h"
#include "gallery/gallery_script.h"
#include "gallery/notice.h"
#include "ui/core/ui_swipe.h"

namespace gallery::testing {

bool is_chrome(const platform::Instance& i) {
  if (dynamic_cast<const gallery_desk*>(&i) || dynamic_cast<const ui::ui_swipe*>(&i)) return true;
  const auto* c = dynamic_cast<const ui::ui_defaults*>(&i);
  return c && (c->uiControlName.rfind("tab:", 0) == 0 || c->uiControlName == "status");
}

std::vector<ui::ui_defaults*> exhibits(platform::Scene& scene) {
  std::vector<ui::ui_defaults*> out;
  for (ui::ui_defaults* c : scene.all<ui::ui_defaults>())
    if (!is_chrome(*c)) out.push_back(c);
  return out;
}

ui::ui_defaults* named(platform::Scene& scene, const std::string& name) {
  const size_t equals = name.find('=');
  const std::string control = name.substr(0, equals);
  for (ui::ui_defaults* c : scene.all<ui::ui_defaults>())
    if (c->uiControlName == control &&
        (equals == std::string::npos || c->uiTextValue == name.substr(equals + 1)))
      return c;
  return nullptr;
}

void GalleryTest::SetUp() {
  ASSERT_EQ(SDL_Init(SDL_INIT_VIDEO | SDL_INIT_EVENTS), 0) << SDL_GetError();
  dir = std::filesystem::temp_directory_path() /
        ("codeswap-gallery-test-" + std::to_string(std::random_device{}()));
  std::filesystem::create_directories(dir);
}

void GalleryTest::TearDown() {
  std::filesystem::remove_all(dir);
  SDL_Quit();
}

std::unique_ptr<GalleryRuntime> GalleryTest::start() {
  GallerySettings settings;
  settings.headless = true;
  auto g = std::make_unique<GalleryRuntime>(settings, nullptr);
  EXPECT_TRUE(g->ok()) << g->error();
  if (g->ok()) g->start();
  return g;
}

void GalleryTest::run(GalleryRuntime& g, const std::vector<std::string>& steps) {
  GalleryScript script(g);
  for (const std::string& step : steps) {
    std::string line = step;
    if (step.rfind('@', 0) == 0) {
      ui::ui_defaults* c = named(g.scene(), step.substr(1));
      ASSERT_NE(c, nullptr) << "no control " << step.substr(1) << " on " << g.scene().screen_name();
      const platform::Box b = c->box();
      line = "tap " + std::to_string((b.left + b.right) / 2) + " " +
             std::to_string((b.top + b.bottom) / 2);
    }
    ASSERT_TRUE(script.execute(line)) << line << ": " << script.error();
  }
}

Picture GalleryTest::shot(GalleryRuntime& g) {
  const std::string path = (dir / "shot.png").string();
  EXPECT_TRUE(g.screenshot(path));
  Picture p = Picture::load(path);
  EXPECT_FALSE(p.empty()) << "cannot read " << path;
  return p;
}

std::string GalleryTest::last_notice() const {
  if (notices().empty()) return "";
  const Notice& n = notices().back();
  return n.kind + " " + n.control + ": " + n.what;
}

}  // namespace gallery::testing
