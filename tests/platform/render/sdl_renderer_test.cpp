/*
 * Exercises the SDL renderer headless. One test draws shapes, saves them as a PNG, loads that with
 * SDL_image and samples pixels, so drawing, blending and saving are checked together. The other
 * takes an off-screen target from creation through drawing to use after it is freed.
 */
#include "platform/render/sdl_renderer.h"

#include <SDL.h>
#include <SDL_image.h>
#include <gtest/gtest.h>

#include <filesystem>

#include "platform/assets/asset_store.h"
#include "platform/render/ttf_font_metrics.h"

namespace platform {
namespace {

struct Rgb {
  int r, g, b;
};

Rgb pixel(SDL_Surface* s, int x, int y) {
  // RGBA32 fixes the byte order in memory as red, green, blue, alpha on any platform. Rows may be
  // padded, so the row offset uses pitch and not width * 4.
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
  // (80, 80) lies outside the three shapes and shows the background of begin_frame(0).
  const Rgb red = pixel(shot, 30, 30), blue = pixel(shot, 120, 30), black = pixel(shot, 80, 80);
  const Rgb green = pixel(shot, 175, 75);
  EXPECT_GT(red.r, 200);
  EXPECT_LT(red.b, 50);
  EXPECT_GT(blue.b, 200);
  EXPECT_LT(blue.r, 50);
  EXPECT_LT(black.r + black.g + black.b, 10);
  // Full green at alpha 0.5 over black gives about 255 / 2, or 128.
  EXPECT_NEAR(green.g, 128, 8);
  SDL_FreeSurface(shot);
  std::filesystem::remove(path);
}

TEST(SdlRenderer, TargetsCanBeCreatedDrawnIntoAndFreed) {
  // No assets are loaded: targets need none, and image 12345 below is then certain to be missing.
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
  // Returns drawing to the frame; without it the target would still be selected when it is drawn
  // from.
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

}  // namespace
}  // namespace platform
