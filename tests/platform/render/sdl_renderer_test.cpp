#include "platform/render/sdl_renderer.h"

#include <SDL.h>
#include <SDL_image.h>
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <vector>

#include "platform/assets/asset_store.h"
#include "platform/render/ttf_font_metrics.h"

namespace platform {
namespace {

struct Rgb {
  int r, g, b;
};

Rgb pixel(SDL_Surface* s, int x, int y) {
  SDL_Surface* rgba = SDL_ConvertSurfaceFormat(s, SDL_PIXELFORMAT_RGBA32, 0);
  const auto* p = static_cast<const Uint8*>(rgba->pixels) + y * rgba->pitch + x * 4;
  Rgb out{p[0], p[1], p[2]};
  SDL_FreeSurface(rgba);
  return out;
}

TEST(SdlRenderer, HeadlessScreenshotShowsWhatWasDrawn) {
  AssetStore assets;
  assets.load(AssetStore::default_dir(), AssetStore::default_font_dirs());
  TtfFontMetrics metrics(assets);
  auto r = SdlRenderer::headless(assets, metrics, 200, 100);
  ASSERT_NE(r, nullptr);
  r->begin_frame(0);
  r->set_colour(255);  // red in 0xBBGGRR
  r->draw_rectangle(10, 10, 60, 60, false);
  r->draw_rectangle_colour(100, 10, 150, 60, 16711680, 16711680, 16711680, 16711680, false);  // blue
  r->set_alpha(0.5);
  r->draw_circle_colour(175, 75, 20, 65280, 65280, false);  // green at half opacity
  r->end_frame();

  const std::string path = (std::filesystem::temp_directory_path() / "codeswap_shot_test.png").string();
  ASSERT_TRUE(r->save_png(path));
  SDL_Surface* shot = IMG_Load(path.c_str());
  ASSERT_NE(shot, nullptr);
  EXPECT_EQ(shot->w, 200);
  EXPECT_EQ(shot->h, 100);
  const Rgb red = pixel(shot, 30, 30), blue = pixel(shot, 120, 30), black = pixel(shot, 80, 80);
  const Rgb green = pixel(shot, 175, 75);
  EXPECT_GT(red.r, 200);
  EXPECT_LT(red.b, 50);
  EXPECT_GT(blue.b, 200);
  EXPECT_LT(blue.r, 50);
  EXPECT_LT(black.r + black.g + black.b, 10);
  EXPECT_NEAR(green.g, 128, 8);
  SDL_FreeSurface(shot);
  std::filesystem::remove(path);
}

TEST(SdlRenderer, TargetsCanBeCreatedDrawnIntoAndFreed) {
  AssetStore assets;
  TtfFontMetrics metrics(assets);
  auto r = SdlRenderer::headless(assets, metrics, 64, 64);
  ASSERT_NE(r, nullptr);
  const int t = r->target_create(32, 16);
  ASSERT_GT(t, 0);
  EXPECT_TRUE(r->target_exists(t));
  EXPECT_EQ(r->target_width(t), 32);
  EXPECT_TRUE(r->target_set(t));
  r->clear(255, 1);
  r->target_reset();
  r->begin_frame(0);
  r->draw_target_part(t, 0, 0, 8, 8, 4, 4, 1);
  r->end_frame();
  r->target_free(t);
  EXPECT_FALSE(r->target_exists(t));
  EXPECT_FALSE(r->target_set(t));
  // Drawing a freed target or a missing image does nothing, and does not crash.
  r->draw_target_part(t, 0, 0, 8, 8, 4, 4, 1);
  r->draw_image(12345, 0, 0, 0);
}

// A frame that draws what the frame on screen drew is not drawn again, and the screen still
// shows it; any change, a lost device or the skipping switched off draws the frame.
TEST(SdlRenderer, DrawsOnlyFramesThatChange) {
  struct Frame {
    double x;    // where the red square is drawn; < 0: the device was lost first
    bool drawn;  // whether this frame is drawn
  };
  struct Case {
    const char* name;
    bool skip;
    std::vector<Frame> frames;
  } cases[] = {
      {"still", true, {{10, true}, {10, false}, {10, false}}},
      {"moving", true, {{10, true}, {20, true}, {30, true}}},
      {"back and forth", true, {{10, true}, {20, true}, {10, true}, {10, false}}},
      {"device lost", true, {{10, true}, {-10, true}, {10, false}}},
      {"skipping off", false, {{10, true}, {10, true}}},
  };
  AssetStore assets;
  TtfFontMetrics metrics(assets);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    auto r = SdlRenderer::headless(assets, metrics, 64, 64);
    ASSERT_NE(r, nullptr);
    r->set_skip_unchanged(c.skip);
    long long drawn = 0;
    for (const Frame& f : c.frames) {
      if (f.x < 0) r->targets_lost();
      const double x = std::abs(f.x);
      r->begin_frame(0);
      r->set_colour(255);
      r->draw_rectangle(x, 10, x + 9, 19, false);
      r->end_frame();
      drawn += f.drawn;
      EXPECT_EQ(r->frames_drawn(), drawn);
      const std::string path = (std::filesystem::temp_directory_path() / "codeswap_skip_test.png").string();
      ASSERT_TRUE(r->save_png(path));
      SDL_Surface* shot = IMG_Load(path.c_str());
      ASSERT_NE(shot, nullptr);
      EXPECT_GT(pixel(shot, static_cast<int>(x) + 4, 14).r, 200) << "the square is on screen";
      const int other = x == 10 ? 24 : 14;
      EXPECT_LT(pixel(shot, other, 14).r, 50) << "no square is left where it was";
      SDL_FreeSurface(shot);
      std::filesystem::remove(path);
    }
  }
}

// A frame that draws into a target and frees it still shows what the target held, and the
// same frame again (drawing into a new target) is drawn.
TEST(SdlRenderer, TargetsFreedInAFrameStillDrawThere) {
  AssetStore assets;
  TtfFontMetrics metrics(assets);
  auto r = SdlRenderer::headless(assets, metrics, 64, 64);
  ASSERT_NE(r, nullptr);
  for (int round = 0; round < 2; ++round) {
    r->begin_frame(0);
    const int t = r->target_create(16, 16);
    ASSERT_TRUE(r->target_set(t));
    r->clear(65280, 1);  // green
    r->target_reset();
    r->draw_target_part(t, 0, 0, 16, 16, 8, 8, 1);
    r->target_free(t);
    EXPECT_FALSE(r->target_exists(t));
    r->end_frame();
    EXPECT_EQ(r->frames_drawn(), round + 1);
    const std::string path = (std::filesystem::temp_directory_path() / "codeswap_freed_test.png").string();
    ASSERT_TRUE(r->save_png(path));
    SDL_Surface* shot = IMG_Load(path.c_str());
    ASSERT_NE(shot, nullptr);
    EXPECT_GT(pixel(shot, 16, 16).g, 200);
    EXPECT_LT(pixel(shot, 40, 40).g, 50);
    SDL_FreeSurface(shot);
    std::filesystem::remove(path);
  }
}

}  // namespace
}  // namespace platform
