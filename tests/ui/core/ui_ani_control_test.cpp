#include "ui/core/ui_ani_control.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <variant>
#include <vector>

#include "platform/assets/asset_store.h"
#include "platform/particles/particles.h"
#include "platform/render/recording_renderer.h"
#include "platform/scene/scene.h"
#include "ui/core/ui_defaults.h"

namespace ui {
namespace {

const platform::AssetStore& shipped_assets() {
  static platform::AssetStore* store = [] {
    auto* s = new platform::AssetStore();
    s->load(platform::AssetStore::default_dir(), platform::AssetStore::default_font_dirs());
    return s;
  }();
  return *store;
}

// A 64 x 64 control (the base control's own image) and the eases it runs.
class EaseTest : public ::testing::Test {
 protected:
  EaseTest() : renderer(shipped_assets(), metrics), scene(renderer) {
    control = scene.create<ui_defaults>(100, 100, 10);
  }
  void frames(int n) {
    for (int i = 0; i < n; ++i) scene.frame();
  }
  std::vector<ui_ani_control*> eases(int kind = -1) {
    std::vector<ui_ani_control*> out;
    for (ui_ani_control* a : scene.all<ui_ani_control>())
      if (a->EaseControl == control->id && (kind < 0 || a->EaseKind == kind)) out.push_back(a);
    return out;
  }
  // Runs frames until the control has no eases left; returns how many ran.
  int frames_until_done(int limit = 200) {
    int n = 0;
    while (!eases().empty() && n < limit) {
      scene.frame();
      ++n;
    }
    return n;
  }
  // The values of `field` after each of `n` frames.
  std::vector<double> trace(double ui_defaults::*field, int n) {
    std::vector<double> out;
    for (int i = 0; i < n; ++i) {
      scene.frame();
      out.push_back(control->*field);
    }
    return out;
  }

  platform::FixedWidthMetrics metrics;
  platform::RecordingRenderer renderer;
  platform::Scene scene;
  ui_defaults* control = nullptr;
};

TEST_F(EaseTest, MovesEndOnTheTargetExceptOnTheCurvesThatFallShort) {
  struct Case {
    int curve;
    double end_x;
  };
  const Case cases[] = {{40, 299}, {21, 299.8}, {0, 300},  {2, 300},  {6, 300},
                        {25, 300}, {30, 300},   {34, 300}, {37, 300}, {39, 300}};
  for (const Case& k : cases) {
    SCOPED_TRACE(k.curve);
    control->x = control->start_x = 100;
    control->uiMoveX = 300;
    control->uiMoveY = 100;
    control->uiEaseMoveType = k.curve;
    control->uiAniMove = 1;
    scene.frame();  // the draw pass starts the ease
    EXPECT_EQ(control->uiAniMove, 0);
    ASSERT_EQ(eases(0).size(), 1u);
    EXPECT_EQ(frames_until_done(), 32);  // the duration + 2
    EXPECT_NEAR(control->x, k.end_x, 1e-9);
    EXPECT_EQ(control->y, 100);
  }
}

TEST_F(EaseTest, AMoveJumpsOnePixelFirstThenRestartsFromWhereItStood) {
  control->uiMoveX = 400;
  control->uiAniMove = 1;
  scene.frame();
  const std::vector<double> xs = trace(&ui_defaults::x, 4);
  EXPECT_EQ(xs[0], 101);  // the handed-in value
  EXPECT_EQ(xs[1], 100);  // the curve at t = 0
  EXPECT_GT(xs[2], 100);
  EXPECT_GT(xs[3], xs[2]);
}

TEST_F(EaseTest, AMoveTakesOneAxisOnlyInEitherDirection) {
  struct Case {
    double to_x, to_y;
    double end_x, end_y;  // on curve 40, one pixel short
  };
  const Case cases[] = {
      {300, 250, 299, 100},      // both differ: horizontal only
      {20, 100, 21, 100},        // to the left
      {100, 20, 100, 21},        // upwards
      {100, 180, 100, 179},      // downwards
      {100, 100, 100, 100},      // already there: nothing moves, the ease still runs out
      {100.5, 100, 100.5, 100},  // under a pixel: it ends on the target
      {100, 99.6, 100, 99.6},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(testing::Message() << k.to_x << "," << k.to_y);
    control->x = 100;
    control->y = 100;
    control->uiMoveX = k.to_x;
    control->uiMoveY = k.to_y;
    control->uiAniMove = 1;
    scene.frame();
    EXPECT_EQ(frames_until_done(), 32);
    EXPECT_NEAR(control->x, k.end_x, 1e-9);
    EXPECT_NEAR(control->y, k.end_y, 1e-9);
  }
}

TEST_F(EaseTest, APulseSwingsTheZoomBothWaysOnceEveryDurationPlusTwoFrames) {
  control->uiPulse = 0.2;
  control->uiEasePulseType = 7;
  control->uiEasePulseDur = 20;
  control->uiAnimated = 1;
  scene.frame();
  const std::vector<double> pulse = trace(&ui_defaults::uiAniPulse, 1 + 66);
  // From the second frame on (the first applies the handed-in value) it repeats every 22.
  for (size_t i = 1; i + 22 < pulse.size(); ++i) EXPECT_DOUBLE_EQ(pulse[i], pulse[i + 22]) << i;
  EXPECT_NEAR(*std::max_element(pulse.begin(), pulse.end()), 0.2, 1e-3);
  EXPECT_NEAR(*std::min_element(pulse.begin(), pulse.end()), -0.2, 1e-3);
  EXPECT_EQ(eases(2).size(), 1u);  // a loop never ends by itself
}

TEST_F(EaseTest, PopUpSpringsFromFortyFivePercentPastFullSizeAndSettles) {
  control->uiVisible = 0;
  control->uiPopUp = 1;
  scene.frame();
  EXPECT_EQ(control->uiVisible, 1);
  const std::vector<double> pulse = trace(&ui_defaults::uiAniPulse, 32);
  EXPECT_DOUBLE_EQ(pulse.front(), -0.55);
  EXPECT_GT(*std::max_element(pulse.begin(), pulse.end()), 0);
  EXPECT_EQ(pulse.back(), 0);
  EXPECT_TRUE(eases().empty());
}

TEST_F(EaseTest, PopDownShrinksToFortyPercentWhileFadingAndThenHides) {
  control->uiPopDown = 1;
  scene.frame();
  std::vector<double> pulse, fading;
  for (int i = 0; i < 31; ++i) {
    scene.frame();
    pulse.push_back(control->uiAniPulse);
    fading.push_back(control->uiAniFading);
  }
  EXPECT_DOUBLE_EQ(*std::min_element(pulse.begin(), pulse.end()), -0.6);
  EXPECT_GT(fading.back(), 0.5);
  EXPECT_EQ(control->uiVisible, 1);
  scene.frame();
  EXPECT_EQ(control->uiAniPulse, 0);
  EXPECT_EQ(control->uiAniFading, 0);
  EXPECT_EQ(control->uiVisible, 0);
  EXPECT_TRUE(eases().empty());
}

TEST_F(EaseTest, HoverScaleShrinksWithABounceAndComesBackWithAnOvershoot) {
  control->uiCanHover = 1;
  control->uiHoverMode = 2;
  scene.input().move_pointer(120, 120);
  scene.frame();
  ASSERT_EQ(eases(9).size(), 1u);
  frames(12);
  EXPECT_TRUE(eases().empty());
  EXPECT_NEAR(control->uiAniPulse, -0.2, 1e-9);

  scene.input().move_pointer(500, 500);
  scene.frame();
  const std::vector<double> pulse = trace(&ui_defaults::uiAniPulse, 12);
  EXPECT_GT(*std::max_element(pulse.begin(), pulse.end()), 0);  // a slight grow past 100 %
  EXPECT_NEAR(pulse.back(), 0, 1e-9);
  EXPECT_TRUE(eases().empty());
}

TEST_F(EaseTest, LeavingDuringTheHoverInHandsOverToTheHoverOutAtOnce) {
  control->uiCanHover = 1;
  control->uiHoverMode = 2;
  scene.input().move_pointer(120, 120);
  frames(4);
  scene.input().move_pointer(500, 500);
  scene.frame();  // the draw pass sees the pointer gone and starts the hover-out
  ASSERT_EQ(eases(9).size(), 1u);
  ASSERT_EQ(eases(10).size(), 1u);
  scene.frame();
  EXPECT_TRUE(eases(9).empty());
  EXPECT_EQ(eases(10).size(), 1u);
  EXPECT_DOUBLE_EQ(control->uiAniPulse, -0.2 * 99 / 100);  // the hover-out's first value wins
}

TEST_F(EaseTest, APausedEaseZeroesTheOffsetsAndHoldsItsTime) {
  control->uiWobble = 10;
  control->uiAnimated = 1;
  frames(5);
  ui_ani_control* wobble = eases(3).at(0);
  EXPECT_NE(control->uiAniWobble, 0);
  wobble->EasePause = 1;
  const double time = wobble->EaseCurTime;
  frames(5);
  EXPECT_EQ(control->uiAniWobble, 0);
  EXPECT_EQ(wobble->EaseCurTime, time);
  wobble->EasePause = 0;
  scene.frame();
  EXPECT_EQ(wobble->EaseCurTime, time + 1);
}

TEST_F(EaseTest, AnUnknownKindStaysIdle) {
  control->EaseKind = 1;
  control->start_ease();
  frames(50);
  ASSERT_EQ(eases().size(), 1u);
  EXPECT_EQ(eases()[0]->EaseCurTime, 0);
}

TEST_F(EaseTest, TheGlowDrawsAnAdditiveEllipseOverTheBoxAndNothingElse) {
  control->uiGlowing = 0.8;
  control->uiWobble = 3;  // an animator that must draw nothing
  control->uiAnimated = 1;
  frames(10);
  renderer.forget();
  scene.frame();
  ASSERT_EQ(renderer.calls.size(), 1u);
  const auto& call = renderer.calls[0];
  EXPECT_EQ(call.blend, platform::BlendMode::additive);
  const auto& glow = std::get<platform::ShapeDraw>(call.call);
  EXPECT_EQ(glow.kind, platform::ShapeKind::ellipse);
  EXPECT_EQ(glow.x1, 100);
  EXPECT_EQ(glow.y2, 164);
  EXPECT_EQ(glow.colours[0], 16777215);
  EXPECT_EQ(glow.colours[1], 0);
  EXPECT_GT(glow.alpha, 0);
  EXPECT_LE(glow.alpha, 0.8);
  EXPECT_EQ(renderer.blend(), platform::BlendMode::normal);
}

TEST_F(EaseTest, SparklesThrowWhiteToYellowSparksAtTheCurvesMultiplesWhileEnabled) {
  platform::Particles particles(scene);
  scene.set_particles(&particles);
  control->uiSparkle = 25;  // curve 1 over 30 frames reaches 0, 25 and 100
  control->uiAnimated = 1;
  scene.frame();
  std::vector<int> throw_frames;
  for (int f = 0; f < 32; ++f) {
    scene.frame();
    bool thrown = false;
    for (const platform::Particle& p : particles.above().particles()) {
      if (p.age != 1) continue;
      thrown = true;
      EXPECT_EQ(p.colour & 0xFFFF, 0xFFFF);  // red and green full, blue from full to none
    }
    if (thrown) throw_frames.push_back(f);
  }
  // t = 0, 15 and 30 (applied twice at the wrap), each a frame after it was computed.
  EXPECT_EQ(throw_frames, (std::vector<int>{1, 16, 31}));
  EXPECT_EQ(particles.below().count(), 0u);

  control->uiEnabled = 0;
  frames(40);
  for (const platform::Particle& p : particles.above().particles()) EXPECT_GT(p.age, 1);
  scene.set_particles(nullptr);
}

}  // namespace
}  // namespace ui
