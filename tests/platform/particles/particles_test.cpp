/*
 * Runs the particle effects against a recording renderer and checks the shapes they draw instead
 * of pixels. The layer tests throw effects straight into a ParticleSystem and alternate draw and
 * step by hand; the scene tests go through Particles, which keeps one layer below the instances
 * and one above, driven by Scene::frame. Recorded calls pile up in the fixture's renderer, so
 * forget() precedes a draw that is to be inspected. Fixed seeds make the thrown effects
 * repeatable.
 */
#include "platform/particles/particles.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "platform/assets/asset_store.h"
#include "platform/render/recording_renderer.h"
#include "platform/scene/scene.h"

namespace platform {
namespace {

// The three bytes differ, so a colour with red and blue swapped would not match.
constexpr int kColour = 0x3366CC;
// Written out by hand: a new effect has to be added here to be covered by the loops below.
const std::vector<ParticleEffect> kAllEffects = {
    ParticleEffect::flare, ParticleEffect::smoke,     ParticleEffect::rising_smoke,
    ParticleEffect::spark, ParticleEffect::explosion, ParticleEffect::ring,
    ParticleEffect::star,  ParticleEffect::cloud,     ParticleEffect::firework};

std::string name_of(ParticleEffect e) { return "effect " + std::to_string(static_cast<int>(e)); }

// How far from (x, y) anything in the shape reaches.
double reach(const ShapeDraw& s, double x, double y) {
  std::vector<std::pair<double, double>> corners = {{s.x1, s.y1}, {s.x2, s.y2}};
  if (s.kind == ShapeKind::triangle) corners.emplace_back(s.x3, s.y3);
  if (s.kind == ShapeKind::ellipse)
    corners = {{s.x1, s.y1}, {s.x2, s.y2}, {s.x1, s.y2}, {s.x2, s.y1}};
  // Distance is the larger of the horizontal and vertical offsets: a corner 30 across and 40 down
  // counts as 40, not as the straight line of 50.
  double far = 0;
  for (const auto& [cx, cy] : corners)
    far = std::max(far, std::max(std::fabs(cx - x), std::fabs(cy - y)));
  return far;
}

// One matching entry is enough, so a shape that fades from the colour to another still counts.
bool carries(const ShapeDraw& s, int colour) {
  return std::find(std::begin(s.colours), std::end(s.colours), colour) != std::end(s.colours);
}

class ParticleLayerTest : public ::testing::Test {
 protected:
  // These two stay above the renderer, which takes both in its constructor; members are built in
  // declaration order.
  AssetStore assets;
  FixedWidthMetrics metrics;
  RecordingRenderer renderer{assets, metrics};

  // Runs the layer until it is empty (at most `limit` frames); the frames it took, or -1.
  int run_out(ParticleSystem& layer, int limit, double x, double y, double* widest = nullptr) {
    // Drawing comes before the check and the step, so the effect is also measured as it was
    // thrown. A layer that is empty at once gives 0, one emptied by the third step gives 3, and
    // one emptied by the last allowed step still gives -1. *widest is raised but never reset, so
    // the caller supplies its starting value.
    for (int frame = 0; frame < limit; ++frame) {
      renderer.forget();
      layer.draw(renderer);
      if (widest)
        for (const ShapeDraw& s : renderer.shapes()) *widest = std::max(*widest, reach(s, x, y));
      if (layer.count() == 0) return frame;
      layer.step();
    }
    return -1;
  }
};

TEST_F(ParticleLayerTest, EveryEffectInEverySizeDrawsInItsColourAndEndsByItself) {
  for (const ParticleEffect e : kAllEffects) {
    for (const ParticleSize size :
         {ParticleSize::small, ParticleSize::medium, ParticleSize::large}) {
      SCOPED_TRACE(name_of(e) + " size " + std::to_string(static_cast<int>(size)));
      ParticleSystem layer;
      ParticleRandom random(7);
      throw_effect(layer, random, e, 400, 600, size, kColour);
      ASSERT_GT(layer.count(), 0u);
      bool coloured = false;
      // The colour may show late, so up to 12 frames are searched. The layer ages meanwhile, and
      // the 300 frames below count from where this loop stops.
      for (int frame = 0; frame < 12 && !coloured; ++frame) {
        renderer.forget();
        layer.draw(renderer);
        for (const ShapeDraw& s : renderer.shapes()) coloured = coloured || carries(s, kColour);
        layer.step();
      }
      EXPECT_TRUE(coloured);
      // Ten seconds at the default frame rate is far more than any effect lives.
      EXPECT_GE(run_out(layer, 300, 400, 600), 0) << "still alive after 300 frames";
    }
  }
}

TEST_F(ParticleLayerTest, LargerSizesReachFurther) {
  for (const ParticleEffect e : kAllEffects) {
    SCOPED_TRACE(name_of(e));
    double widest[3] = {0, 0, 0};
    for (int size = 0; size < 3; ++size) {
      ParticleSystem layer;
      ParticleRandom random(3);
      // The cast relies on small, medium and large being numbered 0, 1 and 2.
      throw_effect(layer, random, e, 400, 600, static_cast<ParticleSize>(size), kColour);
      run_out(layer, 300, 400, 600, &widest[size]);
    }
    EXPECT_LT(widest[0], widest[1]);
    EXPECT_LT(widest[1], widest[2]);
    EXPECT_LT(widest[2], 400);  // still a puff about its point, not the whole screen
  }
}

TEST_F(ParticleLayerTest, FlaresAndSparksAddLightAndLeaveTheBlendAsTheyFoundIt) {
  for (const ParticleEffect e : {ParticleEffect::flare, ParticleEffect::spark}) {
    SCOPED_TRACE(name_of(e));
    ParticleSystem layer;
    ParticleRandom random(1);
    throw_effect(layer, random, e, 100, 100, ParticleSize::medium, kColour);
    renderer.forget();
    // A value other than 1 tells restoring the alpha apart from resetting it to opaque.
    renderer.set_alpha(0.75);
    layer.draw(renderer);
    // With no calls recorded, the loop below would pass without checking anything.
    ASSERT_FALSE(renderer.calls.empty());
    for (const RecordedCall& c : renderer.calls) EXPECT_EQ(c.blend, BlendMode::additive);
    EXPECT_EQ(renderer.blend(), BlendMode::normal);
    EXPECT_DOUBLE_EQ(renderer.alpha(), 0.75);
  }
}

TEST_F(ParticleLayerTest, TheSameSeedThrowsTheSameEffect) {
  std::vector<std::vector<ShapeDraw>> runs;
  for (int run = 0; run < 2; ++run) {
    ParticleSystem layer;
    ParticleRandom random(99);
    throw_effect(layer, random, ParticleEffect::explosion, 300, 300, ParticleSize::large, kColour);
    // step() is given no random source, so differences would come from the throw; ten steps let
    // them show in the positions.
    for (int i = 0; i < 10; ++i) layer.step();
    renderer.forget();
    layer.draw(renderer);
    runs.push_back(renderer.shapes());
  }
  ASSERT_EQ(runs[0].size(), runs[1].size());
  for (size_t i = 0; i < runs[0].size(); ++i) {
    // Compared without a tolerance, because the same arithmetic on the same numbers gives the same
    // result.
    EXPECT_EQ(runs[0][i].x1, runs[1][i].x1);
    EXPECT_EQ(runs[0][i].y2, runs[1][i].y2);
    EXPECT_EQ(runs[0][i].alpha, runs[1][i].alpha);
  }
}

// Draws one marker rectangle, so a test can see where the instances come in the draw.
class Marker : public Instance {
 public:
  using Base = Instance;
  static constexpr std::string_view kind_name = "test_particle_marker";
  // Drawn with whatever state the renderer is in, so blending or alpha left over from the layer
  // below shows up in the recorded call.
  void on_draw() override { scene().renderer().draw_rectangle(0, 0, 1, 1, false); }
};

class SceneParticlesTest : public ParticleLayerTest {
 protected:
  // The renderer lives in the base class and so exists before the scene; particles takes the scene
  // and must follow it.
  Scene scene{renderer};
  Particles particles{scene, 5};
};

TEST_F(SceneParticlesTest, BelowDrawsBehindTheInstancesAndAboveInFront) {
  scene.create<Marker>(0, 0);
  EXPECT_TRUE(
      particles.effect_create(static_cast<int>(ParticleEffect::flare), 50, 50, 1, kColour, false));
  EXPECT_TRUE(
      particles.effect_create(static_cast<int>(ParticleEffect::ring), 50, 50, 1, kColour, true));
  renderer.forget();
  scene.frame();
  std::vector<std::string> order;
  for (const RecordedCall& c : renderer.calls) {
    // std::get throws if the call is not a shape, so drawing text or an image here would fail the
    // test.
    const ShapeDraw& s = std::get<ShapeDraw>(c.call);
    // The marker must be the one source of rectangles, and additive blending tells the flare from
    // the ring.
    const std::string what = s.kind == ShapeKind::rectangle   ? "marker"
                             : c.blend == BlendMode::additive ? "flare"
                                                              : "ring";
    // Neighbouring shapes of one source fold into a single entry, so their number does not matter.
    // A flare drawn after the marker would still add a second "flare" and fail.
    if (order.empty() || order.back() != what) order.push_back(what);
    if (what == "marker") {
      EXPECT_EQ(c.blend, BlendMode::normal);  // the flare below left no additive blending behind
      EXPECT_EQ(s.alpha, 1);
    }
  }
  EXPECT_EQ(order, (std::vector<std::string>{"flare", "marker", "ring"}));
}

TEST_F(SceneParticlesTest, TheEndOfAScreenClearsBothLayers) {
  scene.add_screen(Screen{"one", nullptr, nullptr});
  scene.add_screen(Screen{"two", nullptr, nullptr});
  scene.start("one");
  particles.effect_create(static_cast<int>(ParticleEffect::cloud), 300, 300, 2, kColour, false);
  particles.effect_create(static_cast<int>(ParticleEffect::cloud), 300, 300, 2, kColour, true);
  scene.frame();
  // Both layers must hold particles here, or the zero counts after the change of screen would
  // prove nothing.
  ASSERT_GT(particles.below().count(), 0u);
  ASSERT_GT(particles.above().count(), 0u);
  scene.goto_screen("two");
  scene.frame();
  EXPECT_EQ(particles.below().count(), 0u);
  EXPECT_EQ(particles.above().count(), 0u);
  renderer.forget();
  scene.frame();
  EXPECT_TRUE(renderer.shapes().empty());
}

TEST_F(SceneParticlesTest, UnknownKindsThrowNothingAndSizesAreHeldToTheirRange) {
  // -1 lies just below the valid range and particle_effect_count just past it.
  for (const int kind : {-1, particle_effect_count, 1000}) {
    EXPECT_FALSE(particles.effect_create(kind, 10, 10, 1, kColour, true)) << kind;
  }
  EXPECT_EQ(particles.above().count(), 0u);

  // A size past large throws what large throws.
  const auto widest = [&](int size) {
    ParticleSystem& layer = particles.above();
    // Emptying the layer and reseeding leave size as the one difference between calls, so 9 and 2,
    // or -3 and 0, can be compared directly.
    layer.clear();
    particles.reseed(11);
    particles.effect_create(static_cast<int>(ParticleEffect::smoke), 400, 600, size, kColour, true);
    double far = 0;
    run_out(layer, 300, 400, 600, &far);
    return far;
  };
  EXPECT_DOUBLE_EQ(widest(9), widest(2));
  EXPECT_DOUBLE_EQ(widest(-3), widest(0));
}

}  // namespace
}  // namespace platform
