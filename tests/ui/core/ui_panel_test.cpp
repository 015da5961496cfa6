#include "ui/core/ui_panel.h"

#include <gtest/gtest.h>

#include <vector>

#include "platform/assets/asset_store.h"
#include "platform/device/colour.h"
#include "platform/render/recording_renderer.h"
#include "platform/scene/scene.h"
#include "tests/ui/shared_assets.h"
#include "ui/core/ui_button.h"

namespace ui {
namespace {

using namespace platform::colours;

using platform::ImageDraw;
using platform::ShapeDraw;
using platform::ShapeKind;

class PanelReceiver : public platform::Instance {
 public:
  using Base = platform::Instance;
  static constexpr std::string_view kind_name = "panel_test_receiver";
  std::vector<InstanceId> heard;
  void on_user(int, InstanceId other) override { heard.push_back(other); }
};

class PanelTest : public ::testing::Test {
 protected:
  PanelTest() : renderer(shared_assets(), metrics), scene(renderer) {}

  // A 300 by 200 panel at (100, 100), sized at its first frame.
  ui_panel* make_panel() {
    ui_panel* p = scene.create<ui_panel>(100, 100, 10);
    p->uiSetWidth = 300;
    p->uiSetHeight = 200;
    return p;
  }
  // A child that keeps its own enabled and visible state, so only the panel changes it.
  ui_button* make_child(ui_panel* panel, double cx = 120, double cy = 120) {
    ui_button* b = scene.create<ui_button>(cx, cy);
    b->uiAnchor = panel->id;
    b->uiAnchorProps = 0;
    return b;
  }
  void draw_frame() {
    renderer.forget();
    scene.frame();
  }

  platform::FixedWidthMetrics metrics{10, 20};
  platform::RecordingRenderer renderer;
  platform::Scene scene;
};

// --- children state ---

TEST_F(PanelTest, DisablingAndEnablingGivesEachChildBackItsOwnState) {
  ui_panel* p = make_panel();
  ui_button* on = make_child(p);
  ui_button* off = make_child(p);
  off->uiEnabled = 0;
  scene.frame();

  p->uiEnabled = 0;
  scene.frame();
  EXPECT_EQ(on->uiEnabled, 0);
  EXPECT_EQ(off->uiEnabled, 0);

  p->uiEnabled = 1;
  scene.frame();
  EXPECT_EQ(on->uiEnabled, 1);
  EXPECT_EQ(off->uiEnabled, 0) << "it was disabled before the panel was";
  EXPECT_TRUE(p->array_ids.empty());
}

TEST_F(PanelTest, HidingAndShowingRestoresVisibilityButLeavesOutsideControlsAlone) {
  ui_panel* p = make_panel();
  ui_button* shown = make_child(p);
  ui_button* hidden = make_child(p);
  hidden->uiVisible = 0;
  ui_button* outside = scene.create<ui_button>(500, 500);
  scene.frame();

  p->uiVisible = 0;
  scene.frame();
  EXPECT_EQ(shown->uiVisible, 0);
  EXPECT_EQ(outside->uiVisible, 1);

  p->uiVisible = 1;
  scene.frame();
  EXPECT_EQ(shown->uiVisible, 1);
  EXPECT_EQ(hidden->uiVisible, 0);
}

TEST_F(PanelTest, ChildDestroyedWhileDisabledIsSkippedOnEnable) {
  ui_panel* p = make_panel();
  ui_button* gone = make_child(p);
  ui_button* kept = make_child(p);
  scene.frame();
  p->uiEnabled = 0;
  scene.frame();
  scene.destroy(gone);
  scene.frame();
  p->uiEnabled = 1;
  scene.frame();
  EXPECT_EQ(kept->uiEnabled, 1);
}

TEST_F(PanelTest, SameFrameChangesHandleEnabledFirstAndKeepOneListOfChildren) {
  ui_panel* p = make_panel();
  ui_button* c = make_child(p);
  c->uiEnabled = 1;
  c->uiVisible = 1;
  scene.frame();

  p->uiEnabled = 0;
  p->uiVisible = 0;
  scene.frame();
  EXPECT_EQ(c->uiEnabled, 0);
  EXPECT_EQ(c->uiVisible, 0);
  EXPECT_EQ(p->whatchanged, 2) << "the visible change came second";

  // Undone in reverse order: showing restores the child's visibility; the list of children is
  // then empty, so the enabled state saved by the first change is lost.
  p->uiVisible = 1;
  scene.frame();
  EXPECT_EQ(c->uiVisible, 1);
  p->uiEnabled = 1;
  scene.frame();
  EXPECT_EQ(c->uiEnabled, 0);
}

TEST_F(PanelTest, ChildrenFollowingTheirAnchorTrackThePanelEveryFrame) {
  ui_panel* p = make_panel();
  ui_button* c = scene.create<ui_button>(120, 120);
  c->uiAnchor = p->id;  // uiAnchorProps stays 1
  scene.frame();
  p->uiEnabled = 0;
  scene.frame();
  EXPECT_EQ(c->uiEnabled, 0);
  p->uiEnabled = 1;
  scene.frame();
  EXPECT_EQ(c->uiEnabled, 1);
}

// --- modal ---

TEST_F(PanelTest, ModalPanelBlocksThePointerOutsideItAndEndingItUnblocksEveryone) {
  ui_panel* p = make_panel();
  ui_button* child = make_child(p);
  ui_button* outside = scene.create<ui_button>(500, 500);
  ui_button* grandchild = scene.create<ui_button>(130, 130);
  grandchild->uiAnchor = child->id;
  ui_button* already_blocked = scene.create<ui_button>(600, 600);
  already_blocked->uiMouseHandle = 0;
  scene.frame();

  p->uiSetModal = 1;
  scene.frame();
  EXPECT_EQ(p->panelfocused, 1);
  EXPECT_EQ(p->uiMouseHandle, 1);
  EXPECT_EQ(child->uiMouseHandle, 1);
  EXPECT_EQ(outside->uiMouseHandle, 0);
  EXPECT_EQ(grandchild->uiMouseHandle, 0) << "anchored to a child, not to the panel";

  p->uiSetModal = 0;
  scene.frame();
  EXPECT_EQ(p->panelfocused, 0);
  for (ui_button* b : {child, outside, grandchild, already_blocked}) EXPECT_EQ(b->uiMouseHandle, 1);
}

TEST_F(PanelTest, ADestroyedModalPanelGivesBackWhatItBlockedAndOnlyThat) {
  ui_panel* first = make_panel();
  ui_panel* second = scene.create<ui_panel>(500, 100, 10);
  ui_button* outside = scene.create<ui_button>(500, 500);
  ui_button* in_second = make_child(second, 520, 120);
  first->uiSetModal = 1;
  scene.frame();
  second->uiSetModal = 1;  // a panel over the modal one
  scene.frame();
  EXPECT_EQ(outside->uiMouseHandle, 0);

  scene.destroy(second);
  draw_frame();
  EXPECT_EQ(first->uiMouseHandle, 1) << "the destroyed panel had blocked it";
  EXPECT_EQ(outside->uiMouseHandle, 0) << "the first panel still blocks it";
  EXPECT_EQ(in_second->uiMouseHandle, 0);

  scene.destroy(first);
  draw_frame();
  for (ui_button* b : {outside, in_second}) EXPECT_EQ(b->uiMouseHandle, 1);
  for (const ShapeDraw& s : renderer.shapes()) EXPECT_EQ(s.alpha, 1) << "nothing is dimmed";
}

TEST_F(PanelTest, WhileModalAnOutsideButtonIsDimmedAndDoesNotClick) {
  PanelReceiver* receiver = scene.create<PanelReceiver>(0, 0);
  ui_panel* p = make_panel();
  ui_button* outside = scene.create<ui_button>(500, 500);
  outside->uiEventObject = platform::kind_of<PanelReceiver>();
  ui_button* inside = make_child(p, 150, 150);
  inside->uiEventObject = platform::kind_of<PanelReceiver>();
  p->uiSetModal = 1;
  scene.frame();

  draw_frame();
  bool outside_dimmed = false;
  for (const ShapeDraw& s : renderer.shapes())
    if (s.x1 >= 500 && s.y1 >= 500) outside_dimmed = outside_dimmed || s.alpha == 0.5;
  EXPECT_TRUE(outside_dimmed);

  for (double at : {520.0, 170.0}) {
    scene.input().press_pointer(at, at);
    scene.frame();
    scene.input().release_pointer(at, at);
    scene.frame();
    scene.frame();
  }
  ASSERT_EQ(receiver->heard.size(), 1u);
  EXPECT_EQ(receiver->heard[0], inside->id);
}

// --- drawing ---

TEST_F(PanelTest, DrawsShadedRoundedBackground) {
  ui_panel* p = make_panel();
  draw_frame();
  ASSERT_EQ(renderer.shapes().size(), 1u);
  const ShapeDraw s = renderer.shapes()[0];
  EXPECT_EQ(s.kind, ShapeKind::round_rectangle);
  EXPECT_EQ(s.x1, 100);
  EXPECT_EQ(s.y1, 100);
  EXPECT_EQ(s.x2, 400);
  EXPECT_EQ(s.y2, 300);
  EXPECT_EQ(s.radius_x, 15);
  EXPECT_EQ(s.colours[0], kNavy);
  EXPECT_EQ(s.colours[1], kBlue);
  EXPECT_FALSE(s.outline);
  EXPECT_EQ(p->canfocus, 0);
}

TEST_F(PanelTest, BackgroundVariants) {
  struct Case {
    const char* name;
    int draw_rectangle, outline, back2;
    double radius;
    bool outlined;
    int edge;
  };
  const Case cases[] = {
      {"square corners", 1, 0, kBlue, 0, false, kBlue},
      {"outline only", 0, 1, kBlue, 15, true, kBlue},
      {"one colour", 0, 0, 0, 15, false, kOrange},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ui_panel* p = make_panel();
    p->uiBackColor = kOrange;
    p->uiDrawRectangle = c.draw_rectangle;
    p->uiDrawOutline = c.outline;
    p->uiBackColor2 = c.back2;
    draw_frame();
    ASSERT_EQ(renderer.shapes().size(), 1u);
    const ShapeDraw s = renderer.shapes()[0];
    EXPECT_EQ(s.radius_x, c.radius);
    EXPECT_EQ(s.radius_y, c.radius);
    EXPECT_EQ(s.outline, c.outlined);
    EXPECT_EQ(s.colours[1], c.edge);
    scene.destroy(p);
  }
}

TEST_F(PanelTest, ImagePlacement) {
  const int icons = 0;
  const double side = shared_assets().image(icons)->width;  // square
  struct Case {
    const char* name;
    int back;
    double scale;
    double x, y, w, h;
  };
  const Case cases[] = {
      {"stretched inside the background", 1, 0, 102, 102, 298, 198},
      {"stretched without background", 0, 0, 100, 100, 300, 200},
      {"natural size times the scale", 1, 1.5, 102, 102, side * 1.5, side * 1.5},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ui_panel* p = make_panel();
    p->uiDrawBackColor = c.back;
    p->uiPanelSprite = icons;
    p->uiSpriteIndex = 3;
    p->uiSpriteScale = c.scale;
    p->uiAlpha = 0.7;
    draw_frame();
    ASSERT_EQ(renderer.images().size(), 1u);
    const ImageDraw d = renderer.images()[0];
    EXPECT_EQ(d.frame, 3);
    EXPECT_FALSE(d.use_origin);
    EXPECT_DOUBLE_EQ(d.x, c.x);
    EXPECT_DOUBLE_EQ(d.y, c.y);
    EXPECT_DOUBLE_EQ(d.xscale * side, c.w);
    EXPECT_DOUBLE_EQ(d.yscale * side, c.h);
    EXPECT_EQ(d.tint, kWhite);
    EXPECT_DOUBLE_EQ(d.alpha, 0.7);
    scene.destroy(p);
  }
}

TEST_F(PanelTest, HiddenPanelDrawsNothing) {
  ui_panel* p = make_panel();
  p->uiPanelSprite = 0;
  p->uiVisible = 0;
  draw_frame();
  EXPECT_TRUE(renderer.shapes().empty());
  EXPECT_TRUE(renderer.images().empty());
}

}  // namespace
}  // namespace ui
