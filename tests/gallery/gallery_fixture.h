#pragma once
// A headless gallery driven the way its scripts drive it, and what a test needs to find its way
// around: the chrome versus the exhibits of a page, and controls by name.

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "gallery/gallery_runtime.h"
#include "picture_fixture.h"
#include "platform/scene/scene.h"
#include "ui/core/ui_defaults.h"

namespace gallery::testing {

// The tabs, the status line, the desk and the swipe detector: what every page shows around
// its exhibits.
bool is_chrome(const platform::Instance& i);
// Every control on the page that is not chrome, in creation order.
std::vector<ui::ui_defaults*> exhibits(platform::Scene& scene);
// The live control with that uiControlName, or null. "NAME=TEXT" asks for the one of that name
// whose uiTextValue is TEXT (the keyboard's letter keys all share the name "key").
ui::ui_defaults* named(platform::Scene& scene, const std::string& name);

class GalleryTest : public ::testing::Test {
 protected:
  void SetUp() override;
  void TearDown() override;

  // A headless gallery at 30 frames per second, started on its first page.
  std::unique_ptr<GalleryRuntime> start();
  // Runs steps: script lines, or "@NAME" (or "@NAME=TEXT") to tap the centre of that control.
  void run(GalleryRuntime& g, const std::vector<std::string>& steps);
  Picture shot(GalleryRuntime& g);
  // The last notification the desk heard, as "kind name: what"; "" before any.
  std::string last_notice() const;

  std::filesystem::path dir;
};

}  // namespace gallery::testing
