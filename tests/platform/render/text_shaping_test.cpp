// Scripts beyond Latin and CJK as a reader sees them, judged from pixels: Hebrew and Arabic
// right to left with what surrounds them in the right place, Thai, Devanagari and emoji in
// their own glyphs rather than boxes, stacked marks inside their line.
#include <SDL.h>
#include <SDL_image.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "platform/assets/asset_store.h"
#include "platform/render/sdl_renderer.h"
#include "platform/render/ttf_font_metrics.h"

namespace platform {
namespace {

constexpr int kWidth = 700, kHeight = 120, kLeft = 20, kTop = 30;

// Where a drawn line has ink: lit pixels and their bounding box.
struct Picture {
  std::vector<bool> lit = std::vector<bool>(kWidth * kHeight);
  int left = kWidth, right = -1, top = kHeight, bottom = -1, pixels = 0;
  bool at(int x, int y) const {
    return x >= 0 && x < kWidth && y >= 0 && y < kHeight && lit[y * kWidth + x];
  }
};

class TextShapingTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(assets.load(AssetStore::default_dir(), AssetStore::default_font_dirs()));
    font = assets.font_number("font_game_title");
    metrics = std::make_unique<TtfFontMetrics>(assets);
    renderer = SdlRenderer::headless(assets, *metrics, kWidth, kHeight);
    ASSERT_NE(renderer, nullptr);
  }

  Picture draw(const std::string& text) {
    renderer->begin_frame(0);
    renderer->set_font(font);
    renderer->draw_text(kLeft, kTop, text);
    renderer->end_frame();
    const std::string path = ::testing::TempDir() + "codeswap_shaping_test.png";
    EXPECT_TRUE(renderer->save_png(path));
    SDL_Surface* loaded = IMG_Load(path.c_str());
    Picture p;
    if (!loaded) return p;
    SDL_Surface* shot = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_RGBA32, 0);
    SDL_FreeSurface(loaded);
    for (int y = 0; y < kHeight; ++y) {
      for (int x = 0; x < kWidth; ++x) {
        const Uint8* px = static_cast<const Uint8*>(shot->pixels) + y * shot->pitch + x * 4;
        if (std::max({px[0], px[1], px[2]}) < 100) continue;
        p.lit[y * kWidth + x] = true;
        ++p.pixels;
        p.left = std::min(p.left, x), p.right = std::max(p.right, x);
        p.top = std::min(p.top, y), p.bottom = std::max(p.bottom, y);
      }
    }
    SDL_FreeSurface(shot);
    return p;
  }

  AssetStore assets;
  int font = 0;
  std::unique_ptr<TtfFontMetrics> metrics;
  std::unique_ptr<SdlRenderer> renderer;
};

// The share of `part`'s ink that the line lacks, or has where `part` has none, with `part`
// moved so that its ink starts at the line's left edge or ends at its right edge.
double mismatch(const Picture& line, const Picture& part, bool at_right) {
  if (part.pixels == 0) return 1;
  const int shift = at_right ? line.right - part.right : line.left - part.left;
  int wrong = 0;
  for (int y = part.top; y <= part.bottom; ++y)
    for (int x = part.left; x <= part.right; ++x) wrong += part.at(x, y) != line.at(x + shift, y);
  return static_cast<double>(wrong) / part.pixels;
}

// A line is seen as its two parts side by side: each part, drawn alone, is found at its end of
// the line, and not at the other end.
TEST_F(TextShapingTest, EachPartOfALineStandsWhereItIsRead) {
  struct Case {
    const char* name;
    std::string line, left, right;
  } cases[] = {
      {"Hebrew then Latin", "\u05e9\u05dc\u05d5\u05dd X", "X", "\u05e9\u05dc\u05d5\u05dd"},
      {"Hebrew then digits", "\u05e9\u05dc\u05d5\u05dd 42", "42", "\u05e9\u05dc\u05d5\u05dd"},
      {"Arabic then Latin", "\u0633\u0644\u0627\u0645 X", "X", "\u0633\u0644\u0627\u0645"},
      {"Arabic then digits", "\u0633\u0644\u0627\u0645 42", "42", "\u0633\u0644\u0627\u0645"},
      {"Latin then Hebrew", "Go \u05e9\u05dc\u05d5\u05dd", "Go", "\u05e9\u05dc\u05d5\u05dd"},
      {"Latin then Arabic", "Go \u0633\u0644\u0627\u0645", "Go", "\u0633\u0644\u0627\u0645"},
      {"Thai", "\u0e44\u0e17\u0e22 X", "\u0e44\u0e17\u0e22", "X"},
      {"Devanagari", "\u0939\u093f\u0928\u094d\u0926\u0940 X",
       "\u0939\u093f\u0928\u094d\u0926\u0940", "X"},
      {"emoji", "\U0001F3AE X", "\U0001F3AE", "X"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const Picture line = draw(c.line), left = draw(c.left), right = draw(c.right);
    EXPECT_LT(mismatch(line, left, false), 0.2);
    EXPECT_LT(mismatch(line, right, true), 0.2);
    // The same parts the other way round are not what is drawn.
    EXPECT_GT(mismatch(line, right, false) + mismatch(line, left, true), 0.6);
  }
}

// Within a right-to-left word the first letter typed is the rightmost: the word is its letters,
// each drawn alone, from right to left, and not from left to right.
TEST_F(TextShapingTest, HebrewLettersRunFromRightToLeft) {
  const std::string letters[] = {"\u05d0", "\u05d1", "\u05d2", "\u05d3"};
  const Picture word = draw("\u05d0\u05d1\u05d2\u05d3");
  ASSERT_GT(word.pixels, 0);
  const Picture first = draw(letters[0]), last = draw(letters[3]);
  EXPECT_LT(mismatch(word, first, true), 0.2) << "the first letter is not at the right";
  EXPECT_LT(mismatch(word, last, false), 0.2) << "the last letter is not at the left";
  EXPECT_GT(mismatch(word, first, false), 0.4);
}

// Every character of these scripts draws in a glyph of its own, not in the box of a character
// that no face has.
TEST_F(TextShapingTest, CharactersOfEveryScriptDrawInTheirOwnGlyphs) {
  const Picture box = draw("\uE000");
  ASSERT_GT(box.pixels, 0);
  for (const std::string c :
       {"\u05d0", "\u0628", "\u0e01", "\u0e44", "\u0915", "\u0939", "\U0001F3AE", "\U0001F600"}) {
    SCOPED_TRACE(c);
    const Picture glyph = draw(c);
    EXPECT_GT(mismatch(glyph, box, false), 0.5);
    EXPECT_GT(glyph.pixels, box.pixels / 3);
  }
}

// However many marks are stacked on a letter, the ink stays inside the line's box; a tab is
// measured and drawn as a space.
TEST_F(TextShapingTest, MarksStayInTheLineAndATabIsASpace) {
  const double height = metrics->line_height(font);
  for (const std::string line :
       {"Z\u0337\u0322\u0348\u0313a\u0308\u0334\u0321\u0301l\u0338\u0328\u0344",
        "Z\u0301\u0301\u0301\u0301\u0301\u0301\u0301\u0316\u0316\u0316\u0316\u0316\u0316",
        "\u0e01\u0e34\u0e4a\u0e4a\u0e4a\u0e38\u0e38"}) {
    SCOPED_TRACE(line);
    const Picture p = draw(line);
    ASSERT_GT(p.pixels, 0);
    EXPECT_GE(p.top, kTop);
    EXPECT_LT(p.bottom, kTop + height);
  }
  renderer->set_font(font);
  EXPECT_EQ(renderer->text_width("a\tb"), renderer->text_width("a b"));
  const Picture tab = draw("a\tb"), space = draw("a b");
  EXPECT_EQ(tab.lit, space.lit);
}

}  // namespace
}  // namespace platform
