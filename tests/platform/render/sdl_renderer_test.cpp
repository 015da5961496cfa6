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

// A frame that changes only an image on the screen (a pulsing arrow) is drawn again only around
// it, and the screen ends up exactly as if the whole frame had been drawn.
TEST(SdlRenderer, AFrameChangedInOneImageIsRedrawnThereAlone) {
  AssetStore assets;
  assets.load(AssetStore::default_dir(), AssetStore::default_font_dirs());
  TtfFontMetrics metrics(assets);
  const int icons = assets.image_number("sp_ui_icons");
  ASSERT_GE(icons, 0);
  auto in_part = SdlRenderer::headless(assets, metrics, 200, 120);
  auto whole = SdlRenderer::headless(assets, metrics, 200, 120);
  ASSERT_TRUE(in_part && whole);
  whole->set_skip_unchanged(false);
  const int list = in_part->target_create(100, 40), list_whole = whole->target_create(100, 40);
  // Each frame: a background, a list drawn through its target, a text, and an arrow whose
  // opacity (or place) moves; the last frame moves the background too, so it is drawn whole.
  struct Frame {
    double arrow_alpha, arrow_x;
    int background;
    bool in_part;
  } frames[] = {{1, 150, 4210752, false},  {0.7, 150, 4210752, true},  {0.4, 150, 4210752, true},
                {0.4, 120, 4210752, true}, {0.4, 120, 4210752, false}, {0.9, 120, 8421504, false}};
  const auto draw = [&](SdlRenderer& r, int target, const Frame& f) {
    r.begin_frame(0);
    r.set_colour(f.background);
    r.draw_rectangle(0, 0, 199, 119, false);
    r.target_set(target);
    r.clear(128, 1);
    r.set_colour(65280);
    r.draw_rectangle(10, 10, 60, 30, false);
    r.target_reset();
    r.draw_target_part(target, 0, 0, 100, 40, 10, 70, 1);
    r.set_colour(16777215);
    r.draw_text(10, 10, "Still");
    r.draw_image_ext(icons, 4, f.arrow_x, 40, 1, 1, 0, 16777215, f.arrow_alpha);
    r.end_frame();
  };
  long long parts = 0;
  for (const Frame& f : frames) {
    SCOPED_TRACE(f.arrow_alpha);
    draw(*in_part, list, f);
    draw(*whole, list_whole, f);
    parts += f.in_part;
    EXPECT_EQ(in_part->frames_drawn_in_part(), parts);
    const std::string a = (std::filesystem::temp_directory_path() / "codeswap_part_a.png").string();
    const std::string b = (std::filesystem::temp_directory_path() / "codeswap_part_b.png").string();
    ASSERT_TRUE(in_part->save_png(a) && whole->save_png(b));
    SDL_Surface* pa = IMG_Load(a.c_str());
    SDL_Surface* pb = IMG_Load(b.c_str());
    ASSERT_TRUE(pa && pb);
    SDL_Surface* ra = SDL_ConvertSurfaceFormat(pa, SDL_PIXELFORMAT_RGBA32, 0);
    SDL_Surface* rb = SDL_ConvertSurfaceFormat(pb, SDL_PIXELFORMAT_RGBA32, 0);
    int differing = 0;
    for (int y = 0; y < 120; ++y)
      for (int x = 0; x < 200 * 4; ++x)
        differing += static_cast<const Uint8*>(ra->pixels)[y * ra->pitch + x] !=
                     static_cast<const Uint8*>(rb->pixels)[y * rb->pitch + x];
    EXPECT_EQ(differing, 0);
    for (SDL_Surface* surface : {pa, pb, ra, rb}) SDL_FreeSurface(surface);
  }
}

}  // namespace
}  // namespace platform
