#include "ui/text/ui_bubble.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/assets/asset_store.h"
#include "platform/render/recording_renderer.h"
#include "platform/scene/scene.h"
#include "ui/core/ui_ani_control.h"
#include "ui/text/ui_label.h"
#include "tests/ui/shared_assets.h"

namespace ui {
namespace {

using platform::ImageDraw;
using platform::ShapeDraw;
using platform::ShapeKind;

// Every character of the test font is 10 pixels wide and a line is 22 high, so a laid-out
// block of n lines is 23 n + 5 pixels high. The bubble is 200 by 100 with its anchor at
// (300, 400), which leaves a text area of 180 by 80.
class BubbleTest : public ::testing::Test {
 protected:
  ui_bubble* make(int quadrant = 0) {
    ui_bubble* b = scene.create<ui_bubble>(300, 400, 10);
    b->uiBubblePos = quadrant;
    b->uiBubbleWidth = 200;
    b->uiSetHeight = 100;
    return b;
  }

  ui_label* label_of(const ui_bubble* b) { return scene.find_as<ui_label>(b->label); }

  void frames(int n) {
    for (int i = 0; i < n; ++i) scene.frame();
  }

  // The last two rounded rectangles drawn: the shadow, then the box.
  std::vector<ShapeDraw> round_rects() {
    std::vector<ShapeDraw> out;
    for (const ShapeDraw& s : renderer.shapes())
      if (s.kind == ShapeKind::round_rectangle) out.push_back(s);
    return out;
  }

  platform::FixedWidthMetrics metrics{10, 22};
  platform::RecordingRenderer renderer{shared_assets(), metrics};
  platform::Scene scene{renderer};
};

// Five words that each need a line of their own in a 180-pixel area: a block of 120 pixels.
const std::string five_lines = "aaaaaaaa bbbbbbbb cccccccc dddddddd eeeeeeee";

TEST_F(BubbleTest, StartsVisibleAndEmptyWithAHiddenLabelAndNoFocus) {
  ui_bubble* b = scene.create<ui_bubble>(300, 400);
  EXPECT_EQ(b->uiBubbleWidth, 64);  // its own image's width
  EXPECT_EQ(b->uiAlign, 1);
  EXPECT_EQ(b->uiBackColor, 16777215);
  EXPECT_EQ(b->uiBackColor2, 0);
  EXPECT_EQ(b->canfocus, 0);
  ui_label* l = label_of(b);
  ASSERT_NE(l, nullptr);
  EXPECT_EQ(l->uiVisible, 0);

  renderer.forget();
  scene.frame();
  EXPECT_EQ(round_rects().size(), 2u);  // an empty box is drawn until a text comes
  EXPECT_TRUE(renderer.texts().empty());
}

TEST_F(BubbleTest, OpensFromItsAnchorTowardsEachQuadrant) {
  struct Case {
    int quadrant;
    double box_x, box_y, label_x, label_y;
  };
  // A one-line text (28 pixels) sits centred in the 80-pixel area: 26 pixels below its top.
  const Case cases[] = {
      {0, 300, 300, 310, 336},  // above-right: the box's bottom-left corner on the anchor
      {1, 300, 400, 310, 436},  // below-right: top-left
      {2, 100, 400, 110, 436},  // below-left: top-right; the text ends 10 from the right edge
      {3, 100, 300, 110, 336},  // above-left: bottom-right
  };
  for (const Case& c : cases) {
    SCOPED_TRACE("quadrant " + std::to_string(c.quadrant));
    ui_bubble* b = make(c.quadrant);
    b->uiTextValue = "hello";
    renderer.forget();
    scene.frame();

    EXPECT_EQ(b->x, c.box_x);
    EXPECT_EQ(b->y, c.box_y);
    const std::vector<ShapeDraw> rects = round_rects();
    ASSERT_EQ(rects.size(), 2u);
    EXPECT_EQ(rects[0].colours[0], 0);  // the shadow, 3 pixels down and right
    EXPECT_EQ(rects[0].x1, c.box_x + 3);
    EXPECT_EQ(rects[0].y1, c.box_y + 3);
    EXPECT_EQ(rects[1].colours[0], 16777215);
    EXPECT_EQ(rects[1].x1, c.box_x);
    EXPECT_EQ(rects[1].y1, c.box_y);
    EXPECT_EQ(rects[1].x2, c.box_x + 200);
    EXPECT_EQ(rects[1].y2, c.box_y + 100);

    ui_label* l = label_of(b);
    ASSERT_NE(l, nullptr);
    EXPECT_EQ(l->x, c.label_x);
    EXPECT_EQ(l->y, c.label_y);
    EXPECT_EQ(l->width(), 180);
    EXPECT_LT(l->depth, b->depth);  // in front of its box

    // The text is drawn, centred in the area, in front of the box.
    const std::vector<platform::TextDraw> texts = renderer.texts();
    ASSERT_EQ(texts.size(), 1u);
    EXPECT_EQ(texts[0].text, "hello");
    EXPECT_EQ(texts[0].x, c.label_x + 90);
    EXPECT_GE(texts[0].y, c.box_y + 10);
    EXPECT_LE(texts[0].y + 22, c.box_y + 90);
    EXPECT_EQ(b->uiTextValue, "");
    EXPECT_EQ(b->last_st, "hello");

    scene.destroy(b);
    scene.frame();
  }
}

TEST_F(BubbleTest, GrowsDownwardForALongTextAndNeverShrinksBack) {
  ui_bubble* b = make(0);
  b->uiTextValue = five_lines;
  scene.frame();

  EXPECT_EQ(b->height(), 150);  // 40 more pixels of text, times 100 / 80
  EXPECT_EQ(b->uiTextHeight, 130);
  EXPECT_EQ(b->y, 250);  // still opening upward from the anchor
  // The 120-pixel block sits 5 pixels below the area's top.
  EXPECT_EQ(label_of(b)->y, 400 - 150 + 10 + 5);

  b->uiTextValue = "short";
  scene.frame();
  EXPECT_EQ(b->height(), 150);
  EXPECT_EQ(label_of(b)->y, 400 - 150 + 10 + 51);  // 28 pixels centred in 130
}

TEST_F(BubbleTest, GrowsAtLeastToTheLeastTextHeight) {
  ui_bubble* b = make(1);
  b->uiSetHeight = 40;       // a text area of 20
  b->uiTextValue = "hello";  // 28 pixels: 8 too many, but the area must reach 50
  scene.frame();
  EXPECT_EQ(b->uiTextHeight, 20 + 30 * 2);  // the growth is scaled by 40 / 20 like any other
  EXPECT_EQ(b->height(), 40 + 30 * 2);
}

TEST_F(BubbleTest, ClosesAfterADelayThatGrowsWithTheText) {
  struct Case {
    int characters;
    double factor;
    int frames;
  };
  const Case cases[] = {{10, 1, 30}, {100, 1, 100}, {100, 2, 200}};
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.characters) + " characters x " + std::to_string(c.factor));
    ui_bubble* b = make();
    b->uiCloseFactor = c.factor;
    b->uiTextValue = std::string(static_cast<size_t>(c.characters), 'x');
    scene.frame();  // shown
    int waited = 0;
    while (!b->closing && waited < 1000) {
      scene.frame();
      ++waited;
    }
    EXPECT_EQ(waited, c.frames);
    EXPECT_EQ(b->uiFadeOut, 1);
    scene.destroy(b);
    scene.frame();
  }
}

TEST_F(BubbleTest, ANewTextRestartsTheCloseDelay) {
  ui_bubble* b = make();
  b->uiTextValue = "first";
  scene.frame();
  frames(20);
  b->uiTextValue = "second";
  scene.frame();
  frames(29);
  EXPECT_FALSE(b->closing);
  scene.frame();
  EXPECT_TRUE(b->closing);
}

TEST_F(BubbleTest, StaysOpenWithoutAutoDestroy) {
  ui_bubble* b = make();
  b->uiAutoDestroy = 0;
  b->uiTextValue = "hello";
  frames(100);
  EXPECT_FALSE(b->closing);
  EXPECT_EQ(b->uiVisible, 1);
}

TEST_F(BubbleTest, FadesOutAndDestroysItselfWithItsLabel) {
  ui_bubble* b = make();
  b->uiTextValue = "hello";
  scene.frame();
  const InstanceId bubble = b->id, label = b->label;
  scene.user_event(b, 1, noone);
  frames(13);  // the fade-out of the base control
  ASSERT_TRUE(scene.exists(bubble));
  EXPECT_EQ(b->uiVisible, 0);
  EXPECT_EQ(scene.find_as<ui_label>(label)->uiAlpha, 0);  // it followed the bubble's opacity
  scene.frame();                                          // the next step destroys it
  EXPECT_FALSE(scene.exists(bubble));
  EXPECT_FALSE(scene.exists(label));
}

TEST_F(BubbleTest, ATapClosesItAtOnce) {
  struct Case {
    int kill_press, fade_on_kill;
  };
  for (const Case c : {Case{1, 1}, Case{1, 0}, Case{0, 1}}) {
    SCOPED_TRACE("kill press " + std::to_string(c.kill_press) + ", fade " +
                 std::to_string(c.fade_on_kill));
    ui_bubble* b = make(2);  // the box spans (100, 400) to (300, 500)
    b->uiKillPress = c.kill_press;
    b->uiFadeOnKill = c.fade_on_kill;
    b->uiAutoDestroy = 0;
    b->uiTextValue = "tap me";
    scene.frame();
    scene.input().press_pointer(150, 450);
    scene.frame();
    scene.input().release_pointer(150, 450);
    scene.frame();
    EXPECT_EQ(b->closing, c.kill_press == 1);
    if (c.kill_press == 1) {
      const InstanceId bubble = b->id, label = b->label;
      if (c.fade_on_kill == 0) {
        // It shrinks away instead of fading: the pop-down ease runs and the opacity stays.
        bool popping = false;
        for (ui_ani_control* a : scene.all<ui_ani_control>())
          popping = popping || (a->EaseControl == bubble && a->EaseKind == 8);
        EXPECT_TRUE(popping);
        frames(5);
        EXPECT_EQ(b->uiAlpha, 1);
        EXPECT_LT(b->uiAniPulse, 0);
      }
      frames(40);
      EXPECT_FALSE(scene.exists(bubble));
      EXPECT_FALSE(scene.exists(label));
    } else {
      scene.destroy(b);
      scene.frame();
    }
  }
}

TEST_F(BubbleTest, ItsLabelGoesWhenItIsDestroyedOrTheScreenEnds) {
  ui_bubble* b = make();
  b->uiTextValue = "hello";
  scene.frame();
  const InstanceId label = b->label;
  scene.destroy(b);
  EXPECT_FALSE(scene.exists(label));

  bool placed = false;
  InstanceId second = noone;
  scene.add_screen({"rm_one",
                    [&](platform::Scene& s) {
                      if (!placed) second = s.create<ui_bubble>(10, 10)->label;
                      placed = true;
                    },
                    nullptr});
  scene.add_screen({"rm_two", nullptr, nullptr});
  scene.start("rm_one");
  ASSERT_TRUE(scene.exists(second));
  scene.goto_screen("rm_two");
  scene.frame();
  EXPECT_FALSE(scene.exists(second));
}

TEST_F(BubbleTest, ABubbleImageIsMirroredIntoEachQuadrant) {
  const int sprite = shared_assets().image_number("sp_ui_bubble");
  const platform::ImageAsset* art = shared_assets().image(sprite);
  ASSERT_NE(art, nullptr);
  const platform::PixelBox box = art->opaque_box;
  struct Case {
    int quadrant;
    double x, y, xscale_sign, yscale_sign;
  };
  const Case cases[] = {
      {0, 300, 300, 1, 1}, {1, 300, 500, 1, -1}, {2, 300, 500, -1, -1}, {3, 300, 300, -1, 1}};
  for (const Case& c : cases) {
    SCOPED_TRACE("quadrant " + std::to_string(c.quadrant));
    ui_bubble* b = make(c.quadrant);
    b->uiBubbleSprite = sprite;
    b->tint = 4235519;          // its plain blend colour tints the image
    b->uiImageBlend = 4210752;  // the controls' image tint does not
    b->uiTextValue = "hello";
    renderer.forget();
    scene.frame();

    // The text area comes from the image's opaque box, scaled to the bubble.
    const double xr = 200.0 / art->width, yr = 100.0 / art->height;
    EXPECT_DOUBLE_EQ(b->uiTextPosX, 300 + box.left * xr);
    EXPECT_DOUBLE_EQ(b->uiTextWidth, (box.right - box.left) * xr);
    EXPECT_TRUE(round_rects().empty());
    std::vector<ImageDraw> images;
    for (const ImageDraw& d : renderer.images())
      if (d.image == sprite) images.push_back(d);
    ASSERT_EQ(images.size(), 1u);
    EXPECT_EQ(images[0].x, c.x);
    EXPECT_EQ(images[0].y, c.y);
    EXPECT_DOUBLE_EQ(images[0].xscale, c.xscale_sign * xr);
    EXPECT_DOUBLE_EQ(images[0].yscale, c.yscale_sign * yr);
    EXPECT_EQ(images[0].tint, 4235519);
    scene.destroy(b);
    scene.frame();
  }
}

}  // namespace
}  // namespace ui
