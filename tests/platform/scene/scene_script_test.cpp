#include "platform/scene/scene_script.h"

#include <gtest/gtest.h>

#include <ostream>
#include <string>

#include "platform/assets/asset_store.h"
#include "platform/render/recording_renderer.h"
#include "platform/scene/scene.h"

namespace platform {
namespace {

class CountingScript : public SceneScript {
 public:
  using SceneScript::SceneScript;
  int frames_run = 0;

 protected:
  void frame() override { ++frames_run; }
};

struct FrameCase {
  std::string line;
  bool ok;
  int frames;
};

void PrintTo(const FrameCase& c, std::ostream* os) { *os << '"' << c.line << '"'; }

class SceneScriptFrames : public ::testing::TestWithParam<FrameCase> {};

// A count of frames is whole frames an int holds; anything past that is a bad argument that runs
// nothing, not a number cast out of range.
TEST_P(SceneScriptFrames, RunsTheFramesAskedOrRefusesTheLine) {
  AssetStore assets;
  FixedWidthMetrics metrics;
  RecordingRenderer renderer(assets, metrics);
  Scene scene(renderer);
  CountingScript script(scene, nullptr);
  const FrameCase& c = GetParam();
  EXPECT_EQ(script.execute(c.line), c.ok) << c.line;
  EXPECT_EQ(script.frames_run, c.frames) << c.line;
  EXPECT_EQ(script.error().empty(), c.ok) << c.line;
}

INSTANTIATE_TEST_SUITE_P(Counts, SceneScriptFrames,
                         ::testing::Values(FrameCase{"wait 3", true, 3},
                                           FrameCase{"wait 0", true, 0},
                                           FrameCase{"wait -1", false, 0},
                                           FrameCase{"wait 1e300", false, 0},
                                           FrameCase{"wait 3000000000", false, 0},
                                           FrameCase{"drag 0 0 10 10 2", true, 4},
                                           FrameCase{"drag 0 0 10 10 0", false, 0},
                                           FrameCase{"drag 0 0 10 10 1e300", false, 0}));

// Stops after a few frames, as a program does on a signal.
class StoppingScript : public CountingScript {
 public:
  using CountingScript::CountingScript;

 protected:
  bool stopping() const override { return frames_run >= 3; }
};

TEST(SceneScript, AStopEndsADragWhereItIs) {
  AssetStore assets;
  FixedWidthMetrics metrics;
  RecordingRenderer renderer(assets, metrics);
  Scene scene(renderer);
  StoppingScript script(scene, nullptr);
  EXPECT_TRUE(script.execute("drag 0 0 1000 0 1000"));
  EXPECT_EQ(script.frames_run, 3);
  // Two steps of one pixel were taken before the stop; the drag went no further.
  EXPECT_EQ(scene.input().pointer_x, 2);
  EXPECT_TRUE(scene.input().pointer_held);
}

}  // namespace
}  // namespace platform
