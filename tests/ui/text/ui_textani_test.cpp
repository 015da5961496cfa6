#include "ui/text/ui_textani.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "platform/assets/asset_store.h"
#include "platform/paths/path_sampler.h"
#include "platform/render/recording_renderer.h"
#include "platform/scene/scene.h"
#include "ui/core/ui_ani_control.h"
#include "tests/ui/shared_assets.h"

namespace ui {
namespace {

using platform::TextDraw;

// Every character of the test font is 10 pixels wide and 20 high. The control is 300 by 60 at
// (100, 200).
class TextAniTest : public ::testing::Test {
 protected:
  // A scene at another frame rate, for the typewriter's timing.
  void use_frame_rate(int rate) {
    scene = std::make_unique<platform::Scene>(renderer, 768, 1280, rate);
  }

  ui_textani* make(const std::string& text) {
    ui_textani* t = scene->create<ui_textani>(100, 200);
    t->uiTextValue = text;
    t->uiSetWidth = 300;
    t->uiSetHeight = 60;
    return t;
  }

  std::vector<TextDraw> draw_frame() {
    renderer.forget();
    scene->frame();
    return renderer.texts();
  }

  static int visible(const std::vector<TextDraw>& letters) {
    int n = 0;
    for (const TextDraw& d : letters) n += d.alpha > 0 ? 1 : 0;
    return n;
  }

  platform::FixedWidthMetrics metrics{10, 20};
  platform::RecordingRenderer renderer{shared_assets(), metrics};
  std::unique_ptr<platform::Scene> scene = std::make_unique<platform::Scene>(renderer);
};

TEST_F(TextAniTest, DrawsNothingUntilStartedThenEveryLetterOnItsOwn) {
  ui_textani* t = make("hello");
  t->uiWobble = 5;  // its own oscillators, not the animators of the base control
  for (int i = 0; i < 5; ++i) EXPECT_TRUE(draw_frame().empty());

  t->uiAnimated = 1;
  const std::vector<TextDraw> letters = draw_frame();
  EXPECT_EQ(t->uiAnimated, 0);
  EXPECT_TRUE(scene->all<ui_ani_control>().empty());
  ASSERT_EQ(letters.size(), 5u);
  const std::string expected = "hello";
  for (size_t i = 0; i < 5; ++i) EXPECT_EQ(letters[i].text, std::string(1, expected[i]));
}

TEST_F(TextAniTest, SetsTheRowInsideTheControl) {
  struct Case {
    int align;
    double yscale;
    double first_x, y;
  };
  // "abc" is 30 wide; the row's width and height are scaled by uiYscale.
  const Case cases[] = {
      {0, 1, 105, 220},  // 5 from the left
      {1, 1, 235, 220},  // centred: (300 - 30) / 2
      {2, 1, 362, 220},  // 8 from the right
      {7, 1, 100, 220},  // anything else: at the left edge
      {1, 2, 220, 210},  // a row of 60 by 40
  };
  for (const Case& c : cases) {
    SCOPED_TRACE("align " + std::to_string(c.align) + ", y scale " + std::to_string(c.yscale));
    ui_textani* t = make("abc");
    t->uiAlignAni = c.align;
    t->uiYscale = c.yscale;
    scene->user_event(t, 0, noone);
    const std::vector<TextDraw> letters = draw_frame();
    ASSERT_EQ(letters.size(), 3u);
    for (int i = 0; i < 3; ++i) {
      EXPECT_EQ(letters[i].x, c.first_x + 10 * i);
      EXPECT_EQ(letters[i].y, c.y);
      EXPECT_EQ(letters[i].halign, platform::HAlign::center);
      EXPECT_EQ(letters[i].valign, platform::VAlign::middle);
    }
    scene->destroy(t);
  }
}

TEST_F(TextAniTest, EachLetterKeepsItsOwnZoomColourAndOpacity) {
  ui_textani* t = make("abc");
  t->uiXscale = 1.5;  // the letters' starting zoom
  t->uiTextColor = 4235519;
  t->uiAlpha = 0.75;
  t->uiAlignAni = 0;
  t->uiAnimated = 1;
  scene->frame();
  t->uiCArrayColor[2] = 128;  // an owner recolours one letter
  const std::vector<TextDraw> letters = draw_frame();
  ASSERT_EQ(letters.size(), 3u);
  EXPECT_EQ(letters[0].colours[0], 4235519);
  EXPECT_EQ(letters[1].colours[0], 128);
  for (int i = 0; i < 3; ++i) {
    EXPECT_EQ(letters[i].xscale, 1.5);
    EXPECT_EQ(letters[i].yscale, 1.5);
    EXPECT_EQ(letters[i].alpha, 0.75);
    EXPECT_EQ(letters[i].x, 105 + 15 * i);  // cells widen with the zoom
  }
}

TEST_F(TextAniTest, ANewTextShowsOnlyAfterTheNextStart) {
  ui_textani* t = make("old");
  t->uiAnimated = 1;
  scene->frame();
  t->uiTextValue = "newer";
  EXPECT_EQ(draw_frame().size(), 3u);
  scene->user_event(t, 0, noone);
  EXPECT_EQ(draw_frame().size(), 5u);
  EXPECT_EQ(t->CurDispText, "newer");
}

TEST_F(TextAniTest, TypesOneLetterEveryIntervalAtTheFrameRate) {
  use_frame_rate(60);
  ui_textani* t = make("abcdefgh");
  t->uiTextEffect = 3;
  t->uiAnimated = 1;
  std::vector<int> reveals;  // frames at which one more letter showed
  int shown = 0;
  for (int frame = 1; frame <= 130; ++frame) {
    const int now = visible(draw_frame());
    if (now != shown) {
      EXPECT_EQ(now, shown + 1);
      reveals.push_back(frame);
      shown = now;
    }
  }
  ASSERT_GE(reveals.size(), 5u);
  for (size_t i = 1; i < reveals.size(); ++i) EXPECT_EQ(reveals[i] - reveals[i - 1], 20);
  EXPECT_EQ(t->type_interval(), 20);
}

TEST_F(TextAniTest, TypingSpeedsTooHighOrTooLowAreHeld) {
  struct Case {
    int speed;
    int frames_per_letter;
  };
  // At 30 frames a second: from above half the rate on, one letter every frame (the interval
  // of one frame, or of 0 frames above the rate, would never type); 0 or less types one letter
  // a second.
  const Case cases[] = {{20, 1}, {30, 1}, {1000, 1}, {0, 30}, {-3, 30}};
  for (const Case& c : cases) {
    SCOPED_TRACE("speed " + std::to_string(c.speed));
    ui_textani* t = make("abc");
    t->uiTextEffect = 3;
    t->uiTypeSpeed = c.speed;
    t->uiAnimated = 1;
    std::vector<int> reveals;
    int shown = 0;
    for (int frame = 1; frame <= 100; ++frame) {
      const int now = visible(draw_frame());
      if (now != shown) reveals.push_back(frame);
      shown = now;
    }
    ASSERT_EQ(reveals.size(), 3u);
    for (size_t i = 1; i < reveals.size(); ++i)
      EXPECT_EQ(reveals[i] - reveals[i - 1], c.frames_per_letter);
    EXPECT_GE(t->type_interval(), 1);
    scene->destroy(t);
  }
}

TEST_F(TextAniTest, AFadeOutShowsEveryLetterAtTheControlsOpacity) {
  ui_textani* t = make("abcdef");
  t->uiTextEffect = 3;
  t->uiAnimated = 1;
  for (int i = 0; i < 5; ++i) draw_frame();
  ASSERT_EQ(visible(draw_frame()), 0);
  t->uiFadeOut = 1;
  const std::vector<TextDraw> letters = draw_frame();
  ASSERT_EQ(letters.size(), 6u);
  for (const TextDraw& d : letters) EXPECT_DOUBLE_EQ(d.alpha, t->uiAlpha);
  EXPECT_LT(t->uiAlpha, 1);
}

TEST_F(TextAniTest, OscillatorsTurnOneStepPastTheirBounds) {
  ui_textani* t = make("ab");
  t->uiWobble = 3;
  t->uiPulse = 0.05;
  t->uiFading = 0.31;
  t->uiAnimated = 1;
  double wobble_min = 0, wobble_max = 0, pulse_min = 1, pulse_max = 1, fade_min = 1, fade_max = 1;
  for (int i = 0; i < 60; ++i) {
    draw_frame();
    wobble_min = std::min(wobble_min, t->CurWobble);
    wobble_max = std::max(wobble_max, t->CurWobble);
    pulse_min = std::min(pulse_min, t->CurPulse);
    pulse_max = std::max(pulse_max, t->CurPulse);
    fade_min = std::min(fade_min, t->CurFading);
    fade_max = std::max(fade_max, t->CurFading);
  }
  EXPECT_DOUBLE_EQ(wobble_max, 4);
  EXPECT_DOUBLE_EQ(wobble_min, -4);
  EXPECT_NEAR(pulse_max, 1.06, 1e-9);
  EXPECT_NEAR(pulse_min, 0.94, 1e-9);
  EXPECT_NEAR(fade_max, 1.03, 1e-9);
  EXPECT_NEAR(fade_min, 0.67, 1e-9);
}

TEST_F(TextAniTest, PatternsShapeLettersAlikeAlternatelyOrByWord) {
  // All alike: off a path the wobble piles up on the stored angle from frame to frame.
  {
    ui_textani* t = make("abc");
    t->uiWobble = 10;
    t->uiAnimated = 1;
    draw_frame();                                        // CurWobble 1
    const std::vector<TextDraw> letters = draw_frame();  // CurWobble 2, angles 1 + 2
    for (const TextDraw& d : letters) EXPECT_DOUBLE_EQ(d.angle, 3);
    scene->destroy(t);
  }
  // Alternate letters: odd letters grow while even ones shrink by the same amount.
  {
    ui_textani* t = make("abcd");
    t->uiTextEffect = 1;
    t->uiPulse = 0.2;
    t->uiAnimated = 1;
    std::vector<TextDraw> letters;
    for (int i = 0; i < 10; ++i) letters = draw_frame();
    ASSERT_EQ(letters.size(), 4u);
    EXPECT_GT(letters[0].xscale, 1);
    EXPECT_LT(letters[1].xscale, 1);
    EXPECT_DOUBLE_EQ(letters[0].xscale + letters[1].xscale, 2);
    EXPECT_DOUBLE_EQ(letters[2].xscale, letters[0].xscale);
    EXPECT_DOUBLE_EQ(letters[3].xscale, letters[1].xscale);
    scene->destroy(t);
  }
  // Alternate words: the space takes the second word's sign.
  {
    ui_textani* t = make("ab cd");
    t->uiTextEffect = 2;
    t->uiWobble = 10;
    t->uiPulse = 0.2;
    t->uiFading = 0.5;
    t->uiAnimated = 1;
    std::vector<TextDraw> letters;
    for (int i = 0; i < 4; ++i) letters = draw_frame();
    ASSERT_EQ(letters.size(), 5u);
    const double w = t->CurWobble, p = t->CurPulse, f = t->CurFading;
    const int sign[] = {1, 1, -1, -1, -1};
    for (int i = 0; i < 5; ++i) {
      EXPECT_DOUBLE_EQ(letters[i].angle, sign[i] * w);
      EXPECT_DOUBLE_EQ(letters[i].xscale, sign[i] > 0 ? p : 2 - p);
      EXPECT_DOUBLE_EQ(letters[i].alpha, f);  // both words fade alike
    }
  }
}

TEST_F(TextAniTest, StringsLettersAlongAPathFacingItsDirection) {
  const int wave = shared_assets().path_number("pth_wave");
  ASSERT_GE(wave, 0);
  const platform::PathSampler path(*shared_assets().path(wave));
  ui_textani* t = make("wave");
  t->uiPath = wave;  // standing still on it
  t->uiAnimated = 1;
  draw_frame();
  const std::vector<TextDraw> letters = draw_frame();
  ASSERT_EQ(letters.size(), 4u);
  double p = 0.0005;
  for (const TextDraw& d : letters) {
    const platform::PathPoint here = path.at(p);
    p += 10 / path.length();
    const platform::PathPoint next = path.at(p);
    // At the path's own coordinates, not the control's.
    EXPECT_NEAR(d.x, here.x, 1e-9);
    EXPECT_NEAR(d.y, here.y, 1e-9);
    const double expected = std::atan2(here.y - next.y, next.x - here.x) * 180 / M_PI;
    EXPECT_NEAR(d.angle, expected, 1e-9);
  }
  EXPECT_GT(letters[0].angle, 0);  // the wave rises first (up the screen)
}

TEST_F(TextAniTest, ATextCarriedForwardRunsThePathAgainAndAgain) {
  const int arc = shared_assets().path_number("pth_arc");
  const platform::PathSampler path(*shared_assets().path(arc));
  ui_textani* t = make("abc");
  t->uiPath = arc;
  t->uiPathSpeed = path.length() / 10;
  t->uiAnimated = 1;
  double last = -1;
  int laps = 0;
  for (int i = 0; i < 35; ++i) {
    const std::vector<TextDraw> letters = draw_frame();
    ASSERT_EQ(letters.size(), 3u);
    if (letters[0].x < last) ++laps;
    last = letters[0].x;
  }
  EXPECT_EQ(laps, 3);
  EXPECT_EQ(t->CurInMotion, 1);
  EXPECT_EQ(t->CurStartIndex, 1);
}

TEST_F(TextAniTest, RunningBackwardsTheTextVanishesIntoThePathsStart) {
  const int arc = shared_assets().path_number("pth_arc");
  const platform::PathSampler path(*shared_assets().path(arc));
  ui_textani* t = make("abc");
  t->uiPath = arc;
  t->uiPathSpeed = -path.length() / 10;
  t->uiAnimated = 1;
  std::vector<size_t> counts;
  for (int i = 0; i < 40 && (counts.empty() || counts.back() > 0); ++i)
    counts.push_back(draw_frame().size());
  ASSERT_FALSE(counts.empty());
  EXPECT_EQ(counts.front(), 3u);
  EXPECT_EQ(counts.back(), 0u);
  for (size_t i = 1; i < counts.size(); ++i) {
    EXPECT_LE(counts[i], counts[i - 1]);
    EXPECT_GE(counts[i] + 1, counts[i - 1]);  // one letter per arrival
  }
  for (int i = 0; i < 3; ++i) draw_frame();
  EXPECT_EQ(t->CurInMotion, 0);
  EXPECT_TRUE(draw_frame().empty());
}

TEST_F(TextAniTest, WithoutAPathAssetTheLettersStayInTheRow) {
  ui_textani* t = make("ab");
  t->uiPath = 999;
  t->uiPathSpeed = 3;
  t->uiAnimated = 1;
  const std::vector<TextDraw> letters = draw_frame();
  EXPECT_EQ(t->CurInMotion, 0);
  ASSERT_EQ(letters.size(), 2u);
  EXPECT_EQ(letters[0].x, 240);
}

}  // namespace
}  // namespace ui
