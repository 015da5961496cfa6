#include "ui/core/ui_button_ani.h"

#include <gtest/gtest.h>

#include <vector>

#include "platform/assets/asset_store.h"
#include "platform/audio/audio.h"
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
using platform::TextDraw;

class AniReceiver : public platform::Instance {
 public:
  using Base = platform::Instance;
  static constexpr std::string_view kind_name = "button_ani_test_receiver";
  std::vector<InstanceId> heard;
  void on_user(int, InstanceId other) override { heard.push_back(other); }
};

class AniButtonTest : public ::testing::Test {
 protected:
  AniButtonTest() : renderer(shared_assets(), metrics), scene(renderer) {
    scene.set_audio(&audio);
    receiver = scene.create<AniReceiver>(0, 0);
  }

  // A 64 by 64 animated button at (100, 100).
  ui_button_ani* make_button(double bx = 100, double by = 100) {
    ui_button_ani* b = scene.create<ui_button_ani>(bx, by);
    b->uiEventObject = platform::kind_of<AniReceiver>();
    b->uiClickSound = 0;
    return b;
  }
  void press(double px, double py) {
    scene.input().press_pointer(px, py);
    scene.frame();
  }
  void release(double px, double py) {
    scene.input().release_pointer(px, py);
    scene.frame();
  }
  void tap(double px, double py) {
    press(px, py);
    release(px, py);
  }
  // Draws one frame and keeps only what it drew.
  void draw_frame() {
    renderer.forget();
    scene.frame();
  }
  std::vector<ShapeDraw> round_rects() const {
    std::vector<ShapeDraw> out;
    for (const ShapeDraw& s : renderer.shapes())
      if (s.kind == ShapeKind::round_rectangle) out.push_back(s);
    return out;
  }
  static void expect_rect(const ShapeDraw& s, double x1, double y1, double x2, double y2) {
    EXPECT_NEAR(s.x1, x1, 1e-9);
    EXPECT_NEAR(s.y1, y1, 1e-9);
    EXPECT_NEAR(s.x2, x2, 1e-9);
    EXPECT_NEAR(s.y2, y2, 1e-9);
  }

  platform::FixedWidthMetrics metrics{10, 20};
  platform::RecordingRenderer renderer;
  platform::Scene scene;
  platform::RecordingAudio audio;
  AniReceiver* receiver = nullptr;
};

// --- clicks ---

TEST_F(AniButtonTest, ClickArrivesOneFrameAfterTheReleaseWithTheSound) {
  ui_button_ani* b = make_button();
  tap(120, 120);
  EXPECT_TRUE(receiver->heard.empty());
  scene.frame();
  ASSERT_EQ(receiver->heard.size(), 1u);
  EXPECT_EQ(receiver->heard[0], b->id);
  EXPECT_EQ(audio.played.size(), 1u);
}

TEST_F(AniButtonTest, SingleInstanceTargetReceivesTheNotification) {
  AniReceiver* other = scene.create<AniReceiver>(0, 0);
  ui_button_ani* b = make_button();
  b->uiEventObject = other->id;
  tap(120, 120);
  scene.frame();
  EXPECT_TRUE(receiver->heard.empty()) << "only the named instance";
  ASSERT_EQ(other->heard.size(), 1u);
  EXPECT_EQ(other->heard[0], b->id);
}

TEST_F(AniButtonTest, RadioGroupSpansOnlyAnimatedButtons) {
  ui_button_ani* a = make_button(0, 300);
  ui_button_ani* b = make_button(100, 300);
  ui_button* plain = scene.create<ui_button>(300, 300);
  a->uiButtonGroup = b->uiButtonGroup = plain->uiButtonGroup = 1;
  b->uiButtonState = 1;
  plain->uiButtonState = 1;
  tap(20, 320);
  scene.frame();
  EXPECT_EQ(a->uiButtonState, 1);
  EXPECT_EQ(b->uiButtonState, 0);
  EXPECT_EQ(plain->uiButtonState, 1) << "plain buttons are another kind's group";
}

TEST_F(AniButtonTest, DisabledButtonIsDeafAndDimsItsImageToo) {
  ui_button_ani* b = make_button();
  b->uiButtonSprite = 5;
  b->uiSpriteScale = 0;
  b->uiEnabled = 0;
  tap(120, 120);
  renderer.forget();
  scene.frame();
  EXPECT_TRUE(receiver->heard.empty());
  const auto images = renderer.images();
  ASSERT_EQ(images.size(), 1u);
  EXPECT_DOUBLE_EQ(images[0].alpha, 0.5);
  for (const ShapeDraw& s : round_rects()) EXPECT_DOUBLE_EQ(s.alpha, 0.5);
}

// --- zoom and face ---

TEST_F(AniButtonTest, ZoomIsCutToHundredthsAndStaysCentredOnTheUnzoomedBox) {
  struct Case {
    const char* name;
    double pulse;
    int jello;
    double x1, y1, w, h;
  };
  const Case cases[] = {
      {"jello widens as it flattens", 0.2, 1, 94, 106, 64 * 1.2, 64 * 0.8},
      {"plain pulse grows both ways", 0.2, 0, 94, 94, 64 * 1.2, 64 * 1.2},
      {"1.005 is drawn as 1.00", 0.005, 0, 100, 100, 64, 64},
      {"1.019 is cut to 1.01", 0.019, 0, 100, 100, 64 * 1.01, 64 * 1.01},
      {"shrinking", -0.3, 0, 109, 109, 64 * 0.7, 64 * 0.7},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ui_button_ani* b = make_button();
    b->uiAniPulse = c.pulse;
    b->uiPulseJello = c.jello;
    draw_frame();
    const auto rects = round_rects();
    ASSERT_EQ(rects.size(), 2u);
    expect_rect(rects[1], c.x1, c.y1, c.x1 + c.w, c.y1 + c.h);
    expect_rect(rects[0], c.x1 + 3, c.y1 + 3, c.x1 + c.w + 3, c.y1 + c.h + 3);
    EXPECT_NEAR(b->width(), c.w, 1e-9) << "the box follows the zoom";
    const platform::Box hit = b->box();
    EXPECT_NEAR(hit.left, c.x1, 1e-9) << "and so does the hit box, about the centre";
    EXPECT_NEAR(hit.top, c.y1, 1e-9);
    EXPECT_NEAR(hit.right, c.x1 + c.w, 1e-9);
    EXPECT_NEAR(hit.bottom, c.y1 + c.h, 1e-9);
    scene.destroy(b);
  }
}

TEST_F(AniButtonTest, ATapOnTheGrownFaceClicksItAndOneBesideItDoesNot) {
  struct Case {
    double tap_x;
    size_t clicks;
  };
  // Grown by 0.2, the face spans x 94 to 170.8.
  const Case cases[] = {{96, 1}, {168, 1}, {173, 0}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.tap_x);
    receiver->heard.clear();
    ui_button_ani* b = make_button();
    b->uiAniPulse = 0.2;
    draw_frame();
    tap(c.tap_x, 130);
    scene.frame();
    EXPECT_EQ(receiver->heard.size(), c.clicks);
    scene.destroy(b);
  }
}

TEST_F(AniButtonTest, HoverScalingNearTheRightEdgeSettlesInsteadOfFlickering) {
  ui_button_ani* b = make_button();
  b->uiHoverMode = 2;  // shrinks to 0.8, to a face from x 106.4 to 157.6
  scene.input().move_pointer(155, 130);
  int toggles = 0, last = b->isHovering;
  for (int i = 0; i < 90; ++i) {
    scene.frame();
    if (b->isHovering != last) ++toggles;
    last = b->isHovering;
  }
  EXPECT_EQ(toggles, 1);
  EXPECT_EQ(b->isHovering, 1);
  EXPECT_NEAR(b->width(), 64 * 0.8, 1e-9);
}

TEST_F(AniButtonTest, BackScaleShrinksFaceAndShadowAndCentresTheCaptionOnTheFace) {
  ui_button_ani* b = make_button();
  b->uiBackScale = 0.85;
  b->uiTextValue = "OK";
  draw_frame();
  const auto rects = round_rects();
  ASSERT_EQ(rects.size(), 2u);
  expect_rect(rects[0], 107.8, 107.8, 162.2, 162.2);
  expect_rect(rects[1], 104.8, 104.8, 159.2, 159.2);
  const auto texts = renderer.texts();
  ASSERT_EQ(texts.size(), 1u);
  EXPECT_NEAR(texts[0].x, 104.8 + 27, 1e-9);
  EXPECT_NEAR(texts[0].y, 104.8 + 27, 1e-9);
  EXPECT_EQ(texts[0].halign, platform::HAlign::center);
  EXPECT_EQ(texts[0].valign, platform::VAlign::middle);
}

// --- image ---

TEST_F(AniButtonTest, PressedButtonShowsItsDownImageTintedWithTheBackColour) {
  ui_button_ani* b = make_button();
  b->uiButtonSprite = 5;
  b->uiButtonSpriteDown = 6;
  b->uiSpriteScale = 0;
  b->uiBackColor = kOrange;
  b->uiDrawBackColor = 0;
  b->uiSetWidth = 287;
  b->uiSetHeight = 119;
  draw_frame();
  auto images = renderer.images();
  ASSERT_EQ(images.size(), 1u);
  EXPECT_EQ(images[0].image, 5);
  EXPECT_EQ(images[0].tint, kWhite);
  EXPECT_DOUBLE_EQ(images[0].x, 100);
  EXPECT_DOUBLE_EQ(images[0].xscale, 1) << "stretched over the 287 by 119 box";
  EXPECT_TRUE(round_rects().empty());

  press(150, 150);
  draw_frame();  // still held
  images = renderer.images();
  ASSERT_EQ(images.size(), 1u);
  EXPECT_EQ(images[0].image, 6);
  EXPECT_EQ(images[0].tint, kOrange);
  EXPECT_DOUBLE_EQ(images[0].x, 103);
  EXPECT_DOUBLE_EQ(images[0].y, 103);
}

TEST_F(AniButtonTest, HoveredImageTakesTheHoverTintAndFades) {
  struct Case {
    int hover_mode;
    int tint;
    double alpha;
  };
  for (const Case& c : {Case{1, kDarkGrey, 0.8}, Case{0, kWhite, 1}}) {
    SCOPED_TRACE(c.hover_mode);
    ui_button_ani* b = make_button();
    b->uiButtonSprite = 5;
    b->uiSpriteScale = 0;
    b->uiHoverMode = c.hover_mode;
    scene.input().move_pointer(120, 120);
    draw_frame();
    const auto images = renderer.images();
    ASSERT_EQ(images.size(), 1u);
    EXPECT_EQ(images[0].tint, c.tint);
    EXPECT_NEAR(images[0].alpha, c.alpha, 1e-9);
    scene.input().move_pointer(-100, -100);
    scene.frame();
    scene.destroy(b);
  }
}

TEST_F(AniButtonTest, FadingOffsetDimsOnlyTheImage) {
  ui_button_ani* b = make_button();
  b->uiButtonSprite = 5;
  b->uiSpriteScale = 0;
  b->uiAniFading = 0.3;
  draw_frame();
  ASSERT_EQ(renderer.images().size(), 1u);
  EXPECT_NEAR(renderer.images()[0].alpha, 0.7, 1e-9);
  for (const ShapeDraw& s : round_rects()) EXPECT_DOUBLE_EQ(s.alpha, 1);
}

TEST_F(AniButtonTest, ImageAlignmentHasNoMargin) {
  struct Case {
    int align, align_v;
    double ix, iy;
  };
  // sp_ui_icons frames are 28 by 28, on a 64 by 64 box.
  for (const Case& c : {Case{0, 0, 100, 100}, Case{1, 1, 118, 118}, Case{2, 2, 136, 136}}) {
    SCOPED_TRACE(c.align);
    ui_button_ani* b = make_button();
    b->uiButtonSprite = 0;
    b->uiSpriteIndex = 4;
    b->uiSpriteAlign = c.align;
    b->uiSpriteAlignV = c.align_v;
    draw_frame();
    const auto images = renderer.images();
    ASSERT_EQ(images.size(), 1u);
    EXPECT_EQ(images[0].frame, 4);
    EXPECT_DOUBLE_EQ(images[0].x, c.ix);
    EXPECT_DOUBLE_EQ(images[0].y, c.iy);
    scene.destroy(b);
  }
}

TEST_F(AniButtonTest, WobbleTurnsImageAndCaption) {
  for (bool with_image : {true, false}) {
    SCOPED_TRACE(with_image);
    ui_button_ani* b = make_button();
    if (with_image) b->uiButtonSprite = 0;
    b->uiTextValue = "OK";
    b->uiSpriteAngle = 5;
    b->uiAniWobble = 10;
    draw_frame();
    const auto texts = renderer.texts();
    ASSERT_EQ(texts.size(), 1u);
    EXPECT_DOUBLE_EQ(texts[0].angle, with_image ? 15 : 0);
    if (with_image) {
      ASSERT_EQ(renderer.images().size(), 1u);
      EXPECT_DOUBLE_EQ(renderer.images()[0].angle, 15);
    }
    scene.destroy(b);
  }
}

// --- caption ---

TEST_F(AniButtonTest, CaptionScalesWithTheZoomUnlessFixed) {
  for (int fixed : {0, 1}) {
    SCOPED_TRACE(fixed);
    ui_button_ani* b = make_button();
    b->uiTextValue = "OK";
    b->uiTextFixed = fixed;
    b->uiAniPulse = 0.2;
    b->uiPulseJello = 1;
    draw_frame();
    const auto texts = renderer.texts();
    ASSERT_EQ(texts.size(), 1u);
    EXPECT_NEAR(texts[0].xscale, fixed ? 1 : 1.2, 1e-9);
    EXPECT_NEAR(texts[0].yscale, fixed ? 1 : 0.8, 1e-9);
    scene.destroy(b);
  }
}

TEST_F(AniButtonTest, PinnedCaptionMovesByTwiceThePressOffset) {
  ui_button_ani* b = make_button();
  b->uiTextValue = "OK";
  b->uiTextFixedX = 10;
  b->uiTextFixedY = 12;
  draw_frame();
  ASSERT_EQ(renderer.texts().size(), 1u);
  EXPECT_DOUBLE_EQ(renderer.texts()[0].x, 110);
  EXPECT_DOUBLE_EQ(renderer.texts()[0].y, 112);
  press(120, 120);
  draw_frame();
  ASSERT_EQ(renderer.texts().size(), 1u);
  EXPECT_DOUBLE_EQ(renderer.texts()[0].x, 116);
  EXPECT_DOUBLE_EQ(renderer.texts()[0].y, 118);
}

TEST_F(AniButtonTest, TrimCanBeSwitchedOff) {
  for (int trim : {1, 0}) {
    ui_button_ani* b = make_button();
    b->uiTextValue = "ABCDEFGHIJ";
    b->uiTextTrim = trim;
    draw_frame();
    ASSERT_EQ(renderer.texts().size(), 1u);
    EXPECT_EQ(renderer.texts()[0].text, trim ? "ABCDE" : "ABCDEFGHIJ");
    scene.destroy(b);
  }
}

TEST_F(AniButtonTest, TouchKeyShowsAnEnlargedCapAboveOnlyWhilePressed) {
  ui_button_ani* b = make_button();
  b->uiTextValue = "q";
  b->uiTouchKey = 1;
  draw_frame();
  EXPECT_EQ(round_rects().size(), 2u);
  EXPECT_EQ(renderer.texts().size(), 1u);

  press(120, 120);
  draw_frame();
  const auto rects = round_rects();
  ASSERT_EQ(rects.size(), 4u);
  expect_rect(rects[2], 95, 30, 169, 100);
  EXPECT_EQ(rects[2].colours[0], kGrey);
  expect_rect(rects[3], 95, 30, 169, 100);
  EXPECT_EQ(rects[3].colours[0], kGreen);
  const auto texts = renderer.texts();
  ASSERT_EQ(texts.size(), 2u);
  const TextDraw& cap = texts[1];
  EXPECT_EQ(cap.text, "q");
  EXPECT_DOUBLE_EQ(cap.x, 132);
  EXPECT_DOUBLE_EQ(cap.y, 65);
  EXPECT_DOUBLE_EQ(cap.xscale, 1.5);
  EXPECT_DOUBLE_EQ(cap.yscale, 1.5);

  release(120, 120);
  scene.frame();  // the click
  draw_frame();
  EXPECT_EQ(round_rects().size(), 2u);
}

}  // namespace
}  // namespace ui
