/*
 * Drives a slider through simulated frames and checks what it reports, draws and sounds. The
 * fixture joins a scene to a recording renderer, recording audio and a receiver that logs
 * notifications. Pointer input and changed properties take effect when scene.frame() runs: during
 * a drag the receiver is called first with the raw value, then the draw pass cuts that value to
 * its step, places the knob and fills the linked label. The expected numbers follow from a default
 * range of 1 to 100 and a step of 5.
 */
#include "ui/lists/ui_slider.h"

#include <gtest/gtest.h>

#include <vector>

#include "platform/assets/asset_store.h"
#include "platform/audio/audio.h"
#include "platform/render/recording_renderer.h"
#include "platform/scene/scene.h"
#include "ui/text/ui_label.h"
#include "tests/ui/shared_assets.h"

namespace ui {
namespace {

// Stands in for the owner: remembers the value each notification carried.
class SliderReceiver : public platform::Instance {
 public:
  using Base = platform::Instance;
  static constexpr std::string_view kind_name = "slider_test_receiver";
  struct Heard {
    int event;
    InstanceId other;
    double value;
  };
  std::vector<Heard> heard;
  void on_user(int n, InstanceId other) override {
    const auto* s = scene().find_as<ui_slider>(other);
    // The value is copied during the callback, before the draw pass cuts it, so a drag can log
    // 50.5 while the slider ends the frame at 50. The -99 marks a sender not found as a slider.
    heard.push_back({n, other, s ? s->uiValue : -99});
  }
};

constexpr double sx = 100, sy = 500, sw = 200, sh = 40;
constexpr double mid = sy + 20;

class SliderTest : public ::testing::Test {
 protected:
  SliderTest() {
    scene.set_audio(&audio);
    receiver = scene.create<SliderReceiver>(0, 0);
  }

  // A slider at (100, 500), 200 by 40, knob radius 20: the knob's centre runs from 120 to 280.
  ui_slider* make_slider() {
    ui_slider* s = scene.create<ui_slider>(sx, sy);
    s->uiSetWidth = sw;
    s->uiSetHeight = sh;
    s->uiSelectSize = 20;
    s->uiEventObject = platform::kind_of<SliderReceiver>();
    s->uiEventNum = 4;
    s->uiClickSound = 1;
    scene.frame();  // applies the size and places the knob
    return s;
  }

  // Presses on the knob and leaves the button held there.
  void grab(ui_slider* s) {
    // The press already counts as an update. From the default 50 the knob stands at sx + 99, which
    // reads back as 1 + 99 * 79 / 160 = 49.88 and is cut to 45, so the log and the value have
    // changed once this returns.
    scene.input().press_pointer(s->select_xpos, mid);
    scene.frame();
    // A fatal assertion leaves only this helper; the calling test still runs on.
    ASSERT_EQ(s->mouse_move, 1);
  }
  void hold_at(double px) {
    scene.input().move_pointer(px, mid);
    scene.frame();
  }

  // Members are built in this order and destroyed in reverse: the renderer takes the metrics, the
  // scene takes the renderer, and the audio must outlive the scene that was given its address.
  platform::FixedWidthMetrics metrics{10, 20};
  platform::RecordingRenderer renderer{shared_assets(), metrics};
  platform::RecordingAudio audio;
  platform::Scene scene{renderer};
  SliderReceiver* receiver = nullptr;
};

TEST_F(SliderTest, KnobRadiusIsHalfTheHeightAtCreation) {
  ui_slider* s = scene.create<ui_slider>(0, 0);
  EXPECT_DOUBLE_EQ(s->uiSelectSize, s->height() / 2);
  EXPECT_DOUBLE_EQ(s->select_ypos, s->height() / 2);
}

TEST_F(SliderTest, KnobRadiusFollowsTheSlidersHeightUnlessItWasSet) {
  struct Case {
    const char* name;
    double radius_set;  // 0: left alone
    double height, later_height;
    double radius, later_radius;
  };
  const Case cases[] = {{"left alone", 0, 40, 60, 20, 30}, {"set", 12, 40, 60, 12, 12}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ui_slider* s = scene.create<ui_slider>(sx, sy);
    s->uiSetWidth = sw;
    s->uiSetHeight = c.height;
    // Set before the first frame, 12 must survive that frame and the later height, while an
    // untouched radius goes from 40 / 2 = 20 to 60 / 2 = 30.
    if (c.radius_set > 0) s->uiSelectSize = c.radius_set;
    renderer.forget();
    scene.frame();
    EXPECT_DOUBLE_EQ(s->uiSelectSize, c.radius);
    std::vector<double> radii;
    for (const platform::ShapeDraw& d : renderer.shapes())
      if (d.kind == platform::ShapeKind::ellipse) radii.push_back((d.x2 - d.x1) / 2);
    ASSERT_FALSE(radii.empty());
    EXPECT_DOUBLE_EQ(radii[0], c.radius) << "the knob drawn";
    s->uiSetHeight = c.later_height;
    scene.frame();
    EXPECT_DOUBLE_EQ(s->uiSelectSize, c.later_radius);
    // Removed so that the next case's first ellipse comes from its own slider.
    scene.destroy(s);
  }
}

TEST_F(SliderTest, DraggingSetsTheValueWhichTheDrawPassCutsToTheStep) {
  struct Case {
    double pointer_x;
    double notified;  // uncut
    double shown;     // after the step cut of the same frame
  };
  // The value is 1 + 99 * (x - sx - 20) / 160. At sx + 24 that is 1 + 99 * 4 / 160 = 3.475, cut
  // down to 0; at sx + 100 it is 50.5, cut to 50.
  const Case cases[] = {
      {sx + 100, 50.5, 50}, {sx + 24, 3.475, 0},  // the cut counts from 0, so it falls below uiMin
      {sx + 20, 1, 0},      {sx + 180, 100, 100}, {sx + 199, 100, 100},  // clamped to uiMax
      {sx + 10, 1, 0},                                                   // clamped to uiMin
  };
  ui_slider* s = make_slider();
  ui_label* label = scene.create<ui_label>(0, 0);
  s->uiUpdateLabel = label->id;
  grab(s);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.pointer_x);
    receiver->heard.clear();
    hold_at(c.pointer_x);
    ASSERT_EQ(receiver->heard.size(), 1u);
    EXPECT_EQ(receiver->heard[0].event, 4);
    EXPECT_EQ(receiver->heard[0].other, s->id);
    EXPECT_NEAR(receiver->heard[0].value, c.notified, 1e-9);
    EXPECT_DOUBLE_EQ(s->uiValue, c.shown);
    EXPECT_EQ(label->uiTextValue, std::to_string(static_cast<int>(c.shown)));
  }
}

TEST_F(SliderTest, KnobFollowsTheValue) {
  ui_slider* s = make_slider();
  struct Case {
    double value, xpos;
  };
  // 160 pixels of travel over a range of 99; 1 is cut to 0 first, left of the track's start.
  const Case cases[] = {{5, sx + 26}, {100, sx + 180}, {50, sx + 99}, {1, sx + 18}};
  // The value 5 gives 20 + 160 * 4 / 99 = 26.46, placed at pixel 26. For 1, cut to 0, the offset
  // turns negative: 20 - 160 / 99 = 18.38, placed at 18.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.value);
    s->uiValue = c.value;
    renderer.forget();
    scene.frame();
    EXPECT_DOUBLE_EQ(s->select_xpos, c.xpos);
    EXPECT_DOUBLE_EQ(s->select_ypos, sy + 20);
  }
  // With equal limits the position formula would divide by zero.
  s->uiMax = s->uiMin = 10;
  scene.frame();
  EXPECT_DOUBLE_EQ(s->select_xpos, sx + 20);  // no range: the track's start
}

TEST_F(SliderTest, OnlyAPressOnTheKnobStartsADrag) {
  ui_slider* s = make_slider();
  // 30 pixels from the centre is outside the knob's radius of 20, though still on the slider.
  // Moving on with the button held must not start a drag either.
  scene.input().press_pointer(s->select_xpos + 30, mid);
  scene.frame();
  EXPECT_EQ(s->mouse_move, 0);
  hold_at(s->select_xpos + 40);
  scene.input().release_pointer(s->select_xpos + 40, mid);
  scene.frame();
  EXPECT_TRUE(receiver->heard.empty());
  EXPECT_TRUE(audio.played.empty());
  EXPECT_DOUBLE_EQ(s->uiValue, 50);
}

TEST_F(SliderTest, HoldingStillNotifiesEveryFrameButClicksOnlyOnAChange) {
  ui_slider* s = make_slider();
  // The press itself is the first update and clicks: nothing has sounded yet.
  grab(s);
  EXPECT_EQ(audio.played.size(), 1u);
  hold_at(sx + 100);
  // The second hold lets the click owed for the move sound, so the count taken next is at rest.
  hold_at(sx + 100);
  const size_t settled = audio.played.size();
  receiver->heard.clear();
  for (int i = 0; i < 3; ++i) hold_at(sx + 100);
  EXPECT_EQ(audio.played.size(), settled);
  EXPECT_EQ(receiver->heard.size(), 3u);  // still one notification per frame

  hold_at(sx + 150);  // the value moves here; its click comes with the next update
  EXPECT_EQ(audio.played.size(), settled);
  hold_at(sx + 150);
  EXPECT_EQ(audio.played.size(), settled + 1);
  hold_at(sx + 150);
  EXPECT_EQ(audio.played.size(), settled + 1);
}

TEST_F(SliderTest, ReleaseUpdatesOnceMoreThenEndsTheDrag) {
  ui_slider* s = make_slider();
  grab(s);
  receiver->heard.clear();
  scene.input().release_pointer(sx + 100, mid);
  scene.frame();
  EXPECT_EQ(s->mouse_move, 0);
  ASSERT_EQ(receiver->heard.size(), 1u);
  // The last update uses the release position, sx + 100, not the place where the knob was grabbed.
  EXPECT_NEAR(receiver->heard[0].value, 50.5, 1e-9);
  hold_at(sx + 150);
  EXPECT_EQ(receiver->heard.size(), 1u);
}

TEST_F(SliderTest, ADragReleasedElsewhereStaysOnUntilTheButtonIsHeldOverItAgain) {
  ui_slider* s = make_slider();
  grab(s);
  scene.input().release_pointer(sx + 100, sy + 200);  // below the control
  scene.frame();
  // The release lies below the slider's 40 pixels of height, so it does not end the drag.
  EXPECT_EQ(s->mouse_move, 1);
  receiver->heard.clear();
  scene.input().press_pointer(sx + 180, mid);  // a press far from the knob, yet it follows
  scene.frame();
  ASSERT_EQ(receiver->heard.size(), 1u);
  EXPECT_DOUBLE_EQ(s->uiValue, 100);
}

TEST_F(SliderTest, PointerOnTheLeftEdgeUpdatesNothing) {
  ui_slider* s = make_slider();
  // Cut to 0, this puts the knob's centre at sx + 18, and with radius 20 it covers sx - 2 to sx +
  // 38. The pointer at exactly sx is thus still on the knob, yet it updates nothing, while sx + 10
  // in the drag cases notifies with uiMin.
  s->uiValue = 1;
  scene.frame();  // the knob now reaches the left edge
  grab(s);
  receiver->heard.clear();
  hold_at(sx);
  EXPECT_TRUE(receiver->heard.empty());
}

TEST_F(SliderTest, DisabledSliderIgnoresTheDrag) {
  ui_slider* s = make_slider();
  grab(s);
  // Noted after the grab, which itself changes the value. Disabling must silence a drag already
  // under way.
  const double grabbed = s->uiValue;
  s->uiEnabled = 0;
  receiver->heard.clear();
  hold_at(sx + 150);
  EXPECT_TRUE(receiver->heard.empty());
  EXPECT_DOUBLE_EQ(s->uiValue, grabbed);
}

TEST_F(SliderTest, TrackIsShadedTopToBottomAndSingleColouredWithoutASecondColour) {
  ui_slider* s = make_slider();
  renderer.forget();
  scene.frame();
  std::vector<platform::ShapeDraw> rects;
  for (const platform::ShapeDraw& d : renderer.shapes())
    if (d.kind == platform::ShapeKind::rectangle) rects.push_back(d);
  ASSERT_EQ(rects.size(), 2u);  // the track and its outline
  EXPECT_FALSE(rects[0].outline);
  EXPECT_DOUBLE_EQ(rects[0].x1, sx);
  EXPECT_DOUBLE_EQ(rects[0].x2, sx + sw - 2);
  EXPECT_DOUBLE_EQ(rects[0].y1, sy + 17);  // (40 - 5) div 2
  EXPECT_DOUBLE_EQ(rects[0].y2, sy + 22);
  EXPECT_EQ(rects[0].colours[0], 8388608);
  EXPECT_EQ(rects[0].colours[2], 16711680);
  EXPECT_TRUE(rects[1].outline);

  // A second colour of 0 stands for none: the fill uses uiBackColor at all four corners, and the
  // slider stores it in uiBackColor2. A border colour of 0 drops the outline, leaving one
  // rectangle.
  s->uiBackColor2 = 0;
  s->uiBackColor = 4235519;
  s->uiBorderColor = 0;
  renderer.forget();
  scene.frame();
  rects.clear();
  for (const platform::ShapeDraw& d : renderer.shapes())
    if (d.kind == platform::ShapeKind::rectangle) rects.push_back(d);
  ASSERT_EQ(rects.size(), 1u);
  for (int corner = 0; corner < 4; ++corner) EXPECT_EQ(rects[0].colours[corner], 4235519);
  EXPECT_EQ(s->uiBackColor2, 4235519);
}

TEST_F(SliderTest, KnobIsAShadedCircleOrTheGivenImage) {
  ui_slider* s = make_slider();
  renderer.forget();
  scene.frame();
  std::vector<platform::ShapeDraw> circles;
  for (const platform::ShapeDraw& d : renderer.shapes())
    if (d.kind == platform::ShapeKind::ellipse) circles.push_back(d);
  ASSERT_EQ(circles.size(), 2u);  // the knob and its outline
  EXPECT_EQ(circles[0].colours[0], 16777215);
  EXPECT_EQ(circles[0].colours[1], 8421376);
  EXPECT_TRUE(circles[1].outline);

  const int knob = shared_assets().image_number("sp_ui_knob");
  s->uiSlideSprite = knob;
  renderer.forget();
  scene.frame();
  const auto images = renderer.images();
  ASSERT_EQ(images.size(), 1u);
  EXPECT_EQ(images[0].image, knob);
  // The image is placed by the knob's centre, not by a corner of its box.
  EXPECT_DOUBLE_EQ(images[0].x, s->select_xpos);
  EXPECT_DOUBLE_EQ(images[0].y, s->select_ypos);
}

TEST_F(SliderTest, ALabelThatIsGoneIsSkipped) {
  ui_slider* s = make_slider();
  ui_label* label = scene.create<ui_label>(0, 0);
  s->uiUpdateLabel = label->id;
  scene.frame();
  EXPECT_EQ(label->uiTextValue, "50");
  // uiUpdateLabel still holds the destroyed label's id. The new value, 70, is a multiple of the
  // step, so it would appear unchanged in any label it reached.
  scene.destroy(label);
  s->uiValue = 70;
  renderer.forget();
  scene.frame();
  // The slider goes on drawing and mirrors into no other control.
  EXPECT_FALSE(renderer.shapes().empty());
  ui_label* other = scene.create<ui_label>(0, 0);
  scene.frame();
  // If the new label took over the old id, the slider would write 70 into it.
  EXPECT_NE(other->id, s->uiUpdateLabel);
  EXPECT_NE(other->uiTextValue, "70");
}

}  // namespace
}  // namespace ui
