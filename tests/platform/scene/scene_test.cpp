#include "platform/scene/scene.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/assets/asset_store.h"
#include "platform/render/recording_renderer.h"

namespace platform {
namespace {

std::vector<std::string> journal;

// A kind that writes every handler it runs into the journal.
class Probe : public Instance {
 public:
  using Base = Instance;
  static constexpr std::string_view kind_name = "test_probe";
  std::string tag = "p";
  void on_countdown(int n) override { journal.push_back(tag + ":countdown" + std::to_string(n)); }
  void on_key_pressed() override { journal.push_back(tag + ":key"); }
  void on_global_pressed() override { journal.push_back(tag + ":press"); }
  void on_step() override { journal.push_back(tag + ":step"); }
  void on_draw() override { journal.push_back(tag + ":draw"); }
  void on_draw_end() override { journal.push_back(tag + ":drawend"); }
  void on_draw_gui() override { journal.push_back(tag + ":gui"); }
  void on_http(const AsyncEvent& e) override { journal.push_back(tag + ":http" + std::to_string(e.id)); }
  void on_destroy() override { journal.push_back(tag + ":destroy"); }
  void on_screen_end() override { journal.push_back(tag + ":end"); }
};

class DerivedProbe : public Probe {
 public:
  using Base = Probe;
  static constexpr std::string_view kind_name = "test_derived_probe";
};

// Destroys itself in its step, then keeps using its own fields.
class SelfDestroyer : public Instance {
 public:
  using Base = Instance;
  static constexpr std::string_view kind_name = "test_self_destroyer";
  void on_step() override {
    scene().destroy(this);
    journal.push_back(scene().exists(id) ? "still there" : "gone from lookups");
    x = 42;  // still valid memory until the handler returns
    journal.push_back("after destroy x=" + std::to_string(static_cast<int>(x)));
  }
  void on_destroy() override { journal.push_back("destroyed"); }
};

// Ends itself as soon as it is created.
class Fleeting : public Instance {
 public:
  using Base = Instance;
  static constexpr std::string_view kind_name = "test_fleeting";
  void on_create() override { scene().destroy(this); }
};

// Destroys itself while drawing; the later passes of the frame must not touch it.
class DrawDestroyer : public Instance {
 public:
  using Base = Instance;
  static constexpr std::string_view kind_name = "test_draw_destroyer";
  void on_draw() override { scene().destroy(this); }
  void on_draw_end() override { journal.push_back("draw end after destroy"); }
};

class SceneTest : public ::testing::Test {
 protected:
  void SetUp() override { journal.clear(); }
  AssetStore assets;
  FixedWidthMetrics metrics;
  RecordingRenderer renderer{assets, metrics};
  Scene scene{renderer};
};

TEST_F(SceneTest, FrameRunsCountdownsInputRepliesStepThenDrawInDepthOrder) {
  Probe* back = scene.create<Probe>(0, 0, 10);
  back->tag = "back";
  Probe* front = scene.create<Probe>(0, 0, -10);
  front->tag = "front";
  back->countdown[3] = 1;
  scene.input().press_key('a');
  scene.input().press_pointer(5, 5);
  scene.post_http(AsyncEvent{7, 200, "{}"});
  scene.frame();
  const std::vector<std::string> expected = {
      "back:countdown3", "back:key",    "front:key",     "back:press",   "front:press",
      "back:http7",      "front:http7", "back:step",     "front:step",   "back:draw",
      "front:draw",      "back:drawend", "front:drawend", "back:gui",    "front:gui"};
  EXPECT_EQ(journal, expected);
}

TEST_F(SceneTest, CountdownArmedForNFramesFiresOnTheNthFrameOnce) {
  Probe* p = scene.create<Probe>(0, 0);
  p->countdown[5] = 3;
  std::vector<int> fired_at;
  for (int f = 1; f <= 6; ++f) {
    journal.clear();
    scene.frame();
    for (const auto& j : journal)
      if (j == "p:countdown5") fired_at.push_back(f);
  }
  EXPECT_EQ(fired_at, std::vector<int>{3});
}

TEST_F(SceneTest, DestructionInsideAHandlerWaitsForTheHandlerToEnd) {
  scene.create<SelfDestroyer>(0, 0);
  scene.frame();
  const std::vector<std::string> expected = {"gone from lookups", "after destroy x=42", "destroyed"};
  EXPECT_EQ(journal, expected);
  EXPECT_TRUE(scene.instances_of(kind_of<SelfDestroyer>()).empty());
}

TEST_F(SceneTest, AnInstanceThatEndsItselfWhileBeingCreatedComesBackAsNull) {
  EXPECT_EQ(scene.create<Fleeting>(0, 0), nullptr);
  EXPECT_TRUE(scene.all_instances().empty());
}

TEST_F(SceneTest, AnInstanceDestroyedWhileDrawingMissesTheLaterPassesSafely) {
  scene.create<DrawDestroyer>(0, 0);
  scene.create<Probe>(0, 0);
  scene.frame();
  EXPECT_EQ(std::count(journal.begin(), journal.end(), "draw end after destroy"), 0);
  EXPECT_EQ(std::count(journal.begin(), journal.end(), "p:drawend"), 1);
  EXPECT_EQ(scene.all_instances().size(), 1u);
}

TEST_F(SceneTest, EnumeratingABaseKindFindsDerivedInstancesInCreationOrder) {
  Probe* a = scene.create<Probe>(0, 0);
  DerivedProbe* b = scene.create<DerivedProbe>(0, 0);
  Probe* c = scene.create<Probe>(0, 0);
  EXPECT_EQ(scene.instances_of(kind_of<Probe>()), (std::vector<Instance*>{a, b, c}));
  EXPECT_EQ(scene.instances_of(kind_of<DerivedProbe>()), (std::vector<Instance*>{b}));
  EXPECT_EQ(scene.all_instances().size(), 3u);
  scene.deactivate(b->id);
  EXPECT_EQ(scene.instances_of(kind_of<Probe>()), (std::vector<Instance*>{a, c}));
  scene.reactivate(b->id);
  EXPECT_EQ(scene.count(kind_of<Probe>()), 3u);
  // A stale id finds nothing.
  const InstanceId gone = c->id;
  scene.destroy(c);
  EXPECT_EQ(scene.find(gone), nullptr);
  EXPECT_EQ(scene.find(noone), nullptr);
}

TEST_F(SceneTest, ScreenChangesTakeEffectAtTheEndOfTheFrameAndTheLastRequestWins) {
  std::vector<std::string> started;
  for (std::string name : {"rm_a", "rm_b", "rm_c"}) {
    scene.add_screen(Screen{name, [name](Scene& s) { s.create<Probe>(0, 0)->tag = name; },
                            [&started, name](Scene&) { started.push_back(name); }});
  }
  scene.start("rm_a");
  scene.goto_screen("rm_b");
  scene.goto_screen("rm_c");
  EXPECT_EQ(scene.screen_name(), "rm_a");
  journal.clear();
  scene.frame();
  EXPECT_EQ(scene.screen_name(), "rm_c");
  EXPECT_EQ(started, (std::vector<std::string>{"rm_a", "rm_c"}));
  // The old screen's instance heard the end and is gone; only the new one remains.
  EXPECT_NE(std::find(journal.begin(), journal.end(), "rm_a:end"), journal.end());
  ASSERT_EQ(scene.all_instances().size(), 1u);
  EXPECT_EQ(static_cast<Probe*>(scene.all_instances()[0])->tag, "rm_c");

  scene.restart_screen();
  scene.frame();
  EXPECT_EQ(started, (std::vector<std::string>{"rm_a", "rm_c", "rm_c"}));
  EXPECT_EQ(scene.all_instances().size(), 1u);
}

TEST_F(SceneTest, HitTestingUsesTheImageBoxTimesScale) {
  ImageAsset img;
  img.name = "sp_box";
  img.number = 3;
  img.width = 100;
  img.height = 50;
  img.frames.push_back(nullptr);
  assets.add_image(std::move(img));
  Probe* p = scene.create<Probe>(10, 20);
  p->image = 3;
  p->scale_x = 2;
  struct Case {
    double x, y;
    bool inside;
  } cases[] = {{10, 20, true}, {209, 69, true}, {210, 30, false}, {50, 70, false}, {9, 30, false}};
  for (const Case& c : cases)
    EXPECT_EQ(!scene.at_point(c.x, c.y).empty(), c.inside) << c.x << "," << c.y;
  EXPECT_EQ(scene.overlapping(Box{200, 60, 300, 100}).size(), 1u);
  EXPECT_TRUE(scene.overlapping(Box{211, 0, 300, 100}).empty());
}

}  // namespace
}  // namespace platform
