#include "platform/render/ttf_font_metrics.h"

#include <SDL.h>
#include <SDL_image.h>
#include <SDL_ttf.h>
#include <gtest/gtest.h>

#include <algorithm>

#include "platform/assets/asset_store.h"
#include "platform/render/late_faces.h"
#include "platform/render/sdl_renderer.h"

namespace platform {
namespace {

class FallbackFaceTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(assets.load(AssetStore::default_dir(), AssetStore::default_font_dirs()));
    ASSERT_FALSE(assets.fallback_font_files().empty()) << "no fallback face installed";
    font = assets.font_number("font_game_title");
  }
  bool any_face_has(TtfFontMetrics& m, char32_t c) {
    if (TTF_GlyphIsProvided32(m.handle(font), c)) return true;
    const auto& others = m.fallbacks(font);
    return std::any_of(others.begin(), others.end(),
                       [c](TTF_Font* f) { return TTF_GlyphIsProvided32(f, c); });
  }
  AssetStore assets;
  int font = 0;
};

TEST_F(FallbackFaceTest, EachCharacterGoesToAFaceThatHasIt) {
  TtfFontMetrics metrics(assets);
  for (const std::string line :
       {"Caf\u00e9 \u661f\u306e\u65c5\u4eba", "\ud55c\uad6d\uc5b4 \uac8c\uc784",
        "\u4e2d\u6587\u6e38\u620f", "plain", "\u661f\xff\xe6\x98 x\xc3"}) {
    std::string joined;
    for (const FaceRun& run : metrics.runs(font, line)) {
      joined += run.text;
      for (size_t i = 0; i < run.text.size();) {
        const char32_t c = next_code_point(run.text, i);
        if (any_face_has(metrics, c))
          EXPECT_TRUE(TTF_GlyphIsProvided32(run.face, c))
              << line << ": U+" << std::hex << static_cast<unsigned>(c);
        else
          EXPECT_EQ(run.face, metrics.handle(font))
              << line << ": U+" << std::hex << static_cast<unsigned>(c);
      }
    }
    EXPECT_EQ(joined, line);
    EXPECT_GT(metrics.line_width(font, line), 0) << line;
  }
}

struct Ink {
  int left = 1 << 30, right = -1, pixels = 0;
  std::vector<bool> mask;
};

// The lit pixels of rows [top, top + h) of a screenshot.
Ink ink_of(SDL_Surface* shot, int top, int h) {
  SDL_Surface* rgba = SDL_ConvertSurfaceFormat(shot, SDL_PIXELFORMAT_RGBA32, 0);
  Ink ink;
  for (int y = top; y < top + h; ++y) {
    for (int x = 0; x < rgba->w; ++x) {
      const Uint8* p = static_cast<const Uint8*>(rgba->pixels) + y * rgba->pitch + x * 4;
      const bool lit = p[0] > 128;
      ink.mask.push_back(lit);
      if (!lit) continue;
      ++ink.pixels;
      ink.left = std::min(ink.left, x);
      ink.right = std::max(ink.right, x);
    }
  }
  SDL_FreeSurface(rgba);
  return ink;
}

// The font's own face draws every character it lacks as the same empty box, so a name and the
// same characters in another order would look alike; in their own glyphs they differ.
TEST_F(FallbackFaceTest, ChineseJapaneseAndKoreanDrawInTheirOwnGlyphsMeasuredAsDrawn) {
  TtfFontMetrics metrics(assets);
  auto r = SdlRenderer::headless(assets, metrics, 400, 200);
  ASSERT_NE(r, nullptr);
  struct Pair {
    std::string name, reordered;
  } pairs[] = {{"\u661f\u7a7a\u306e\u65c5", "\u65c5\u306e\u7a7a\u661f"},
               {"\ud55c\uad6d\uc5b4", "\uc5b4\uad6d\ud55c"},
               {"\u4e2d\u6587\u6e38\u620f", "\u620f\u6e38\u6587\u4e2d"}};
  const std::string path = ::testing::TempDir() + "codeswap_fallback_test.png";
  for (const Pair& p : pairs) {
    SCOPED_TRACE(p.name);
    r->begin_frame(0);
    r->set_font(font);
    r->draw_text(10, 10, p.name);
    r->draw_text(10, 110, p.reordered);
    r->end_frame();
    ASSERT_TRUE(r->save_png(path));
    SDL_Surface* shot = IMG_Load(path.c_str());
    ASSERT_NE(shot, nullptr);
    const Ink a = ink_of(shot, 0, 90), b = ink_of(shot, 100, 90);
    SDL_FreeSurface(shot);
    int differing = 0;
    for (size_t i = 0; i < a.mask.size(); ++i) differing += a.mask[i] != b.mask[i];
    EXPECT_GT(differing, a.pixels / 4) << "the characters look alike";
    // Drawn where it was measured: the ink spans the measured width, less the side bearings.
    EXPECT_NEAR(a.right + 1 - 10, r->text_width(p.name), 6);
    EXPECT_GE(a.left, 10);
  }
}

// A page starts with DejaVu alone and is brought the CJK face once a text asks for it.
class LateFaceTest : public FallbackFaceTest {
 protected:
  void SetUp() override {
    FallbackFaceTest::SetUp();
    ASSERT_TRUE(dejavu_only.load(AssetStore::default_dir(), {"/usr/share/fonts/truetype/dejavu"}));
    ASSERT_TRUE(dejavu_only.fallback_font_files().empty());
    if (!TTF_WasInit()) TTF_Init();
    for (const std::string& file : assets.fallback_font_files()) {
      TTF_Font* f = TTF_OpenFont(file.c_str(), 20);
      const bool has = f && TTF_GlyphIsProvided32(f, U'\u661f');
      if (f) TTF_CloseFont(f);
      if (has && cjk_face.empty()) cjk_face = file;
    }
    ASSERT_FALSE(cjk_face.empty()) << "no CJK face installed";
  }
  AssetStore dejavu_only;
  std::string cjk_face;
  ManualLateFaces late;
};

TEST_F(LateFaceTest, OnlyCharactersNoFaceHasAreAskedFor) {
  TtfFontMetrics metrics(dejavu_only, &late);
  struct Case {
    std::string line;
    std::u32string asked;
  } cases[] = {
      {"Game 0042", U""},
      {"Caf\u00e9 \u00fcber \u0416\u0443\u043a \u03a9", U""},
      {"Star \u661f\u306e\u65c5", U"\u661f\u306e\u65c5"},
      {"\ud55c\uad6d", U"\ud55c\uad6d"},
  };
  for (const Case& c : cases) {
    late.asked.clear();
    metrics.line_width(font, c.line);
    EXPECT_EQ(std::u32string(late.asked.begin(), late.asked.end()), c.asked) << c.line;
  }
}

TEST_F(LateFaceTest, AFaceThatArrivesDrawsWhatWasBoxes) {
  TtfFontMetrics metrics(dejavu_only, &late);
  auto r = SdlRenderer::headless(dejavu_only, metrics, 400, 200);
  ASSERT_NE(r, nullptr);
  const std::string name = "\u661f\u7a7a\u306e\u65c5", reordered = "\u65c5\u306e\u7a7a\u661f";
  const std::string path = ::testing::TempDir() + "codeswap_late_face_test.png";
  const auto differing = [&] {
    r->begin_frame(0);
    r->set_font(font);
    r->draw_text(10, 10, name);
    r->draw_text(10, 110, reordered);
    r->end_frame();
    EXPECT_TRUE(r->save_png(path));
    SDL_Surface* shot = IMG_Load(path.c_str());
    if (!shot) return -1;
    const Ink a = ink_of(shot, 0, 90), b = ink_of(shot, 100, 90);
    SDL_FreeSurface(shot);
    int count = 0;
    for (size_t i = 0; i < a.mask.size(); ++i) count += a.mask[i] != b.mask[i];
    return a.pixels > 0 && count > a.pixels / 4 ? 1 : 0;
  };
  const double boxes = r->text_width(name);
  EXPECT_EQ(differing(), 0) << "without the face both names are the same boxes";
  EXPECT_FALSE(late.asked.empty());

  late.arrived = {cjk_face};
  EXPECT_EQ(differing(), 1) << "the arrived face draws each character in its own glyph";
  EXPECT_NE(r->text_width(name), boxes) << "measured again in the arrived face";
  std::vector<TTF_Font*> faces = metrics.fallbacks(font);
  ASSERT_EQ(faces.size(), 1u);
  for (const FaceRun& run : metrics.runs(font, name)) EXPECT_EQ(run.face, faces[0]);
  EXPECT_FALSE(metrics.take_late_faces()) << "a face arrives once";
}

}  // namespace
}  // namespace platform
