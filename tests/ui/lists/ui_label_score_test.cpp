#include "ui/lists/ui_label_score.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/assets/asset_store.h"
#include "platform/particles/particles.h"
#include "platform/render/recording_renderer.h"
#include "platform/scene/scene.h"
#include "ui/core/ui_ani_control.h"
#include "tests/ui/shared_assets.h"

namespace ui {
namespace {

constexpr int kRing = 5;  // one ring that stays where it is thrown
constexpr double lx = 100, ly = 200, lw = 300, lh = 80;

class ScoreLabelTest : public ::testing::Test {
 protected:
  ScoreLabelTest() { scene.set_particles(&particles); }

  // A score label at (100, 200), 300 by 80.
  ui_label_score* make_label() {
    ui_label_score* s = scene.create<ui_label_score>(lx, ly);
    s->uiSetWidth = lw;
    s->uiSetHeight = lh;
    return s;
  }

  // The text after each of `n` frames.
  std::vector<std::string> texts(ui_label_score* s, int n) {
    std::vector<std::string> out;
    for (int i = 0; i < n; ++i) {
      scene.frame();
      out.push_back(s->uiTextValue);
    }
    return out;
  }

  // The particles thrown in the last frame in one layer: they have lived exactly one step.
  static std::vector<platform::Particle> fresh(const platform::ParticleSystem& layer) {
    std::vector<platform::Particle> out;
    for (const platform::Particle& p : layer.particles())
      if (p.age == 1) out.push_back(p);
    return out;
  }

  platform::FixedWidthMetrics metrics{10, 20};
  platform::RecordingRenderer renderer{shared_assets(), metrics};
  platform::Scene scene{renderer};
  platform::Particles particles{scene};  // ends before the scene
};

TEST_F(ScoreLabelTest, CountsTowardTheTargetAndEndsExactlyOnIt) {
  struct Case {
    double from, to;
    std::vector<std::string> shown;
  };
  const Case cases[] = {
      {0, 25, {"10", "25", "25"}},
      {0, 20, {"10", "20", "20"}},
      {100, 0, {"90", "80", "70", "60", "50", "40", "30", "20", "10", "0", "0"}},
      {5, 5, {"5", "5"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.to);
    ui_label_score* s = make_label();
    s->lscurval = s->lsvalue = c.from;
    s->uiSetScore = c.to;
    EXPECT_EQ(texts(s, static_cast<int>(c.shown.size())), c.shown);
    EXPECT_EQ(s->uiSetScore, -1);
    EXPECT_EQ(s->ischanging, 0);
    EXPECT_EQ(s->lsdelta, 0);
    scene.destroy(s);
  }
}

TEST_F(ScoreLabelTest, ANewTargetRedirectsACountFromTheValueShown) {
  ui_label_score* s = make_label();
  s->uiSetScore = 100;
  EXPECT_EQ(texts(s, 3), (std::vector<std::string>{"10", "20", "30"}));
  s->uiSetScore = 5;
  // From 30 down: 20, then 10, which is less than a step from 5, so that step ends on 5.
  EXPECT_EQ(texts(s, 3), (std::vector<std::string>{"20", "5", "5"}));
}

TEST_F(ScoreLabelTest, TextIsPlainDigitsWithTheAskedDecimalsAndPadding) {
  struct Case {
    double value;
    int decimals, length;
    std::string text;
  };
  const Case cases[] = {
      {7654321, 0, 1, "7654321"},  // no thousands separators
      {3.5, 2, 1, "3.50"},        {3.5, 2, 4, "   3.50"}, {42, 0, 5, "   42"}, {-12, 0, 1, "-12"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    ui_label_score* s = make_label();
    s->uiScoreDec = c.decimals;
    s->uiScoreLength = c.length;
    s->uiScoreInc = 1e9;  // one step
    s->uiSetScore = c.value;
    scene.frame();
    EXPECT_EQ(s->uiTextValue, c.text);
    scene.destroy(s);
  }
}

TEST_F(ScoreLabelTest, ALabelDrawsTheNumberCentred) {
  ui_label_score* s = make_label();
  s->uiSetScore = 30;
  scene.frame();
  scene.frame();
  const auto drawn = renderer.texts();
  ASSERT_FALSE(drawn.empty());
  EXPECT_EQ(drawn.back().text, "20");
  EXPECT_EQ(drawn.back().halign, platform::HAlign::center);
  EXPECT_DOUBLE_EQ(drawn.back().x, lx + lw / 2);
}

TEST_F(ScoreLabelTest, ThrowsEffectsWhileCountingEveryDelayPlusOneFrames) {
  ui_label_score* s = make_label();
  s->uiEffectAbove = kRing;
  s->uiEffectBelow = kRing;
  s->uiEffectColor = 4235519;
  scene.frame();
  for (int i = 0; i < 10; ++i) scene.frame();  // at rest: nothing, while the count grows
  EXPECT_EQ(particles.above().count() + particles.below().count(), 0u);

  s->uiSetScore = 1000;
  std::vector<int> throw_frames;
  for (int frame = 1; frame <= 20; ++frame) {
    scene.frame();
    const auto above = fresh(particles.above()), below = fresh(particles.below());
    EXPECT_EQ(above.size(), below.size());
    if (above.empty()) continue;
    throw_frames.push_back(frame);
    for (const platform::Particle& p : above) {
      EXPECT_EQ(p.colour, 4235519);
      EXPECT_GE(p.x, lx);
      EXPECT_LE(p.x, lx + lw);
      EXPECT_GE(p.y, ly);
      EXPECT_LE(p.y, ly + lh);
    }
  }
  // The first at once, since the counter kept growing at rest; then every 6 frames.
  EXPECT_EQ(throw_frames, (std::vector<int>{1, 7, 13, 19}));

  s->uiSetScore = s->lscurval;  // redirected onto the value shown: the count ends
  for (int i = 0; i < 8; ++i) {
    scene.frame();
    EXPECT_TRUE(fresh(particles.above()).empty());
  }
  EXPECT_EQ(s->ischanging, 0);
}

TEST_F(ScoreLabelTest, AnimatorsRunOnlyWhileCounting) {
  ui_label_score* s = make_label();
  s->uiPulse = 0.2;
  s->uiAnimated = 1;
  scene.frame();  // the draw pass starts the pulse
  scene.frame();  // at rest: paused
  std::vector<ui_ani_control*> eases;
  for (ui_ani_control* a : scene.all<ui_ani_control>())
    if (a->EaseControl == s->id) eases.push_back(a);
  ASSERT_EQ(eases.size(), 1u);
  EXPECT_EQ(eases[0]->EasePause, 1);
  EXPECT_EQ(s->lsanimated, 0);

  s->uiSetScore = 30;
  scene.frame();
  EXPECT_EQ(eases[0]->EasePause, 0);
  scene.frame();
  EXPECT_EQ(eases[0]->EasePause, 0);
  scene.frame();  // reaches 30
  EXPECT_EQ(eases[0]->EasePause, 1);
}

TEST_F(ScoreLabelTest, WithoutAnimationsNothingIsPaused) {
  ui_label_score* s = make_label();
  scene.frame();
  EXPECT_EQ(s->lsanimated, 1);
}

TEST_F(ScoreLabelTest, AZeroStepNeverArrives) {
  ui_label_score* s = make_label();
  s->uiScoreInc = 0;
  s->uiSetScore = 50;
  EXPECT_EQ(texts(s, 3), (std::vector<std::string>{"0", "0", "0"}));
  EXPECT_EQ(s->ischanging, 1);
}

}  // namespace
}  // namespace ui
