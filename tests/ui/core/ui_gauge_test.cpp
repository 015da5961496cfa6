#include "ui/core/ui_gauge.h"

#include <gtest/gtest.h>

#include <optional>
#include <vector>

#include "platform/assets/asset_store.h"
#include "platform/device/colour.h"
#include "platform/render/recording_renderer.h"
#include "platform/scene/scene.h"
#include "tests/ui/shared_assets.h"

namespace ui {
namespace {

using namespace platform::colours;

using platform::ImageDraw;
using platform::ShapeDraw;
using platform::ShapeKind;

// What one frame of a gauge drew: background, bar and frame, in that order.
struct GaugeFrame {
  std::optional<ShapeDraw> background, bar, frame;
};

class GaugeTest : public ::testing::Test {
 protected:
  GaugeTest() : renderer(shared_assets(), metrics), scene(renderer) {}

  // A 400 by 40 gauge at (100, 200).
  ui_gauge* make_gauge() {
    ui_gauge* g = scene.create<ui_gauge>(100, 200);
    g->uiSetWidth = 400;
    g->uiSetHeight = 40;
    return g;
  }
  GaugeFrame draw_frame() {
    renderer.forget();
    scene.frame();
    GaugeFrame f;
    std::vector<ShapeDraw> fills;
    for (const ShapeDraw& s : renderer.shapes()) {
      if (s.kind != ShapeKind::round_rectangle) continue;
      if (s.outline)
        f.frame = s;
      else
        fills.push_back(s);
    }
    if (!fills.empty()) f.background = fills[0];
    if (fills.size() > 1) f.bar = fills[1];
    return f;
  }
  static double length(const ShapeDraw& s) { return s.x2 - s.x1; }

  platform::FixedWidthMetrics metrics{10, 20};
  platform::RecordingRenderer renderer;
  platform::Scene scene;
};

TEST_F(GaugeTest, FullGaugeDrawsBackgroundGreenBarAndFrame) {
  make_gauge();
  const GaugeFrame f = draw_frame();
  ASSERT_TRUE(f.background && f.bar && f.frame);
  EXPECT_EQ(f.background->colours[0], kSilver);
  EXPECT_EQ(f.background->x1, 100);
  EXPECT_EQ(f.background->x2, 500);
  EXPECT_EQ(f.background->y2, 240);
  EXPECT_EQ(f.bar->colours[0], kGreen);
  EXPECT_EQ(length(*f.bar), 400);
  EXPECT_EQ(f.frame->colours[0], kWhite);
  EXPECT_EQ(f.frame->x2, 500);
}

TEST_F(GaugeTest, ANewValueRunsOnePointPerFrameAndChangesColourBelowTheThreshold) {
  ui_gauge* g = make_gauge();
  draw_frame();
  g->uiSetValue = 20;
  for (int k = 1; k <= 90; ++k) {
    SCOPED_TRACE(k);
    const GaugeFrame f = draw_frame();
    ASSERT_TRUE(f.bar);
    const double shown = k <= 80 ? 100 - k : 20;
    EXPECT_DOUBLE_EQ(length(*f.bar), shown * 4);
    EXPECT_EQ(f.bar->colours[0], shown >= 35 ? kGreen : kYellow);
  }
  EXPECT_EQ(g->uiValue, 20);
  EXPECT_EQ(g->uiSetValue, -1);
}

TEST_F(GaugeTest, HowANewValueIsTakenOver) {
  struct Case {
    const char* name;
    bool before_first_draw;
    int ani_draw;
    double speed;
    double shown_after_one_frame;
  };
  const Case cases[] = {
      {"set before anything was shown: at once", true, 1, 1, 40},
      {"without running: at once", false, 0, 1, 40},
      {"faster rate", false, 1, 25, 75},
      {"the last step is only what is left", false, 1, 70, 40},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ui_gauge* g = make_gauge();
    g->uiAniSpeed = c.speed;
    g->uiAniDraw = c.ani_draw;
    if (!c.before_first_draw) draw_frame();
    g->uiSetValue = 40;
    const GaugeFrame f = draw_frame();
    ASSERT_TRUE(f.bar);
    EXPECT_DOUBLE_EQ(length(*f.bar), c.shown_after_one_frame * 4);
    EXPECT_DOUBLE_EQ(g->curValue, c.shown_after_one_frame);
    scene.destroy(g);
  }
}

TEST_F(GaugeTest, WritingUiValueAfterTheFirstDrawChangesNothing) {
  ui_gauge* g = make_gauge();
  draw_frame();
  g->uiValue = 50;
  const GaugeFrame f = draw_frame();
  ASSERT_TRUE(f.bar);
  EXPECT_EQ(length(*f.bar), 400);
}

TEST_F(GaugeTest, LowestBandBlinksOffOneFrameInFifteen) {
  ui_gauge* g = make_gauge();
  g->uiSetValue = 5;
  std::vector<int> missing;
  for (int k = 0; k < 45; ++k) {
    const GaugeFrame f = draw_frame();
    if (!f.bar) {
      missing.push_back(k);
    } else {
      EXPECT_EQ(f.bar->colours[0], kRed);
      EXPECT_EQ(length(*f.bar), 20);
    }
    EXPECT_TRUE(f.background && f.frame) << "only the bar blinks";
  }
  EXPECT_EQ(missing, (std::vector<int>{1, 16, 31}));
}

TEST_F(GaugeTest, NoBlinkingWithFlashZero) {
  ui_gauge* g = make_gauge();
  g->uiSetValue = 5;
  g->uiBarFlash = 0;
  for (int k = 0; k < 20; ++k) EXPECT_TRUE(draw_frame().bar);
}

TEST_F(GaugeTest, BarLengthAtTheEdges) {
  struct Case {
    const char* name;
    double value;
    bool bar;
    double length;
  };
  const Case cases[] = {
      {"zero draws no bar", 0, false, 0},
      {"rounded to whole pixels", 33.4, true, 134},  // 133.6
      {"above 100 runs past the area", 150, true, 600},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ui_gauge* g = make_gauge();
    g->uiSetValue = c.value;
    const GaugeFrame f = draw_frame();
    EXPECT_TRUE(f.background && f.frame);
    ASSERT_EQ(f.bar.has_value(), c.bar);
    if (c.bar) {
      EXPECT_EQ(length(*f.bar), c.length);
    }
    scene.destroy(g);
  }
}

TEST_F(GaugeTest, SquareCornersAndNoBackground) {
  ui_gauge* g = make_gauge();
  g->uiDrawSquare = 1;
  GaugeFrame f = draw_frame();
  ASSERT_TRUE(f.background && f.bar && f.frame);
  EXPECT_EQ(f.bar->radius_x, 0);
  EXPECT_EQ(f.frame->radius_y, 0);

  g->uiDrawBackColor = 0;
  renderer.forget();
  scene.frame();
  ASSERT_EQ(renderer.shapes().size(), 1u) << "the bar alone";
}

TEST_F(GaugeTest, BackgroundImageFixesTheBarArea) {
  const int back = shared_assets().image_number("sp_ui_gauge");
  const platform::ImageAsset* art = shared_assets().image(back);
  ASSERT_NE(art, nullptr);
  const platform::PixelBox b = art->opaque_box;
  ASSERT_LT(b.left, b.right);

  for (double scale : {0.0, 2.0}) {
    SCOPED_TRACE(scale);
    ui_gauge* g = make_gauge();
    g->uiBackSprite = back;
    g->uiSpriteScale = scale;
    const GaugeFrame f = draw_frame();
    const double rx = scale == 0 ? 400.0 / art->width : scale;
    const double ry = scale == 0 ? 40.0 / art->height : scale;
    ASSERT_TRUE(f.background && f.bar);
    EXPECT_DOUBLE_EQ(f.background->x1, 100 + b.left * rx);
    EXPECT_DOUBLE_EQ(f.background->y1, 200 + b.top * ry);
    EXPECT_DOUBLE_EQ(f.background->x2, 100 + b.right * rx);
    EXPECT_DOUBLE_EQ(f.background->y2, 200 + b.bottom * ry);
    ASSERT_EQ(renderer.images().size(), 1u);
    const ImageDraw img = renderer.images()[0];
    EXPECT_EQ(img.image, back);
    EXPECT_DOUBLE_EQ(img.x, 100);
    EXPECT_DOUBLE_EQ(img.xscale, rx);
    EXPECT_DOUBLE_EQ(img.yscale, ry);
    EXPECT_EQ(img.tint, kWhite);
    scene.destroy(g);
  }
}

// With a bar image (caps 16 pixels wide) the track and the bar are drawn in three pieces.
TEST_F(GaugeTest, BarImagePieces) {
  const int bar = shared_assets().image_number("sp_ui_gauge_bar");
  ASSERT_GE(bar, 0);
  const double cw = shared_assets().image(bar)->width;
  const double ch = shared_assets().image(bar)->height;
  ASSERT_EQ(cw, 16);

  struct Piece {
    int frame;
    double x, w;  // stretched pieces: drawn width; cut caps: columns taken
    double left;  // first column taken, for cut caps
  };
  struct Case {
    const char* name;
    double value;
    std::vector<Piece> bar;  // after the three track pieces
    bool cut;
  };
  // The area is 400 wide: value v gives a bar of 4 v pixels.
  const std::vector<Case> cases = {
      {"long bar", 50, {{0, 100, 16, 0}, {1, 116, 168, 0}, {2, 284, 16, 0}}, false},
      {"short bar: two cut caps", 5, {{0, 100, 10, 0}, {2, 110, 9, 6}}, true},
      {"zero: track only", 0, {}, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ui_gauge* g = make_gauge();
    g->uiBarSprite = bar;
    g->uiBarFlash = 0;
    g->uiSetValue = c.value;
    draw_frame();
    const std::vector<ImageDraw> drawn = renderer.images();
    ASSERT_EQ(drawn.size(), 3 + c.bar.size());
    const double track[3][2] = {{100, 16}, {116, 368}, {484, 16}};
    for (int i = 0; i < 3; ++i) {
      EXPECT_EQ(drawn[i].frame, i);
      EXPECT_DOUBLE_EQ(drawn[i].x, track[i][0]);
      EXPECT_DOUBLE_EQ(drawn[i].xscale * cw, track[i][1]);
      EXPECT_DOUBLE_EQ(drawn[i].yscale * ch, 40);
      EXPECT_EQ(drawn[i].tint, kGrey);
      EXPECT_DOUBLE_EQ(drawn[i].alpha, 0.5);
    }
    for (size_t i = 0; i < c.bar.size(); ++i) {
      const ImageDraw& d = drawn[3 + i];
      const Piece& p = c.bar[i];
      EXPECT_EQ(d.frame, p.frame);
      EXPECT_DOUBLE_EQ(d.x, p.x);
      EXPECT_EQ(d.tint, c.value >= 35 ? kGreen : kRed);
      EXPECT_DOUBLE_EQ(d.alpha, 1);
      EXPECT_DOUBLE_EQ(d.yscale * ch, 40);
      if (c.cut) {
        EXPECT_DOUBLE_EQ(d.width, p.w);
        EXPECT_DOUBLE_EQ(d.left, p.left);
        EXPECT_DOUBLE_EQ(d.xscale, 1);
      } else {
        EXPECT_DOUBLE_EQ(d.xscale * cw, p.w);
      }
    }
    EXPECT_EQ(renderer.shapes().size(), 2u) << "background and frame; no bar shape";
    scene.destroy(g);
  }
}

// A dimmed gauge (disabled, or under a modal dialog) dims its bar image with its shapes.
TEST_F(GaugeTest, DimmedGaugeDimsItsBarImageToo) {
  const int bar = shared_assets().image_number("sp_ui_gauge_bar");
  ASSERT_GE(bar, 0);
  for (const int enabled : {1, 0}) {
    SCOPED_TRACE(enabled ? "enabled" : "dimmed");
    ui_gauge* g = make_gauge();
    g->uiBarSprite = bar;
    g->uiBarFlash = 0;
    g->uiSetValue = 50;
    g->uiEnabled = enabled;
    draw_frame();
    const double opacity = enabled ? 1 : 0.5;
    const std::vector<ImageDraw> drawn = renderer.images();
    ASSERT_EQ(drawn.size(), 6u);
    for (size_t i = 0; i < drawn.size(); ++i)
      EXPECT_DOUBLE_EQ(drawn[i].alpha, (i < 3 ? 0.5 : 1) * opacity) << "piece " << i;
    for (const ShapeDraw& shape : renderer.shapes()) EXPECT_DOUBLE_EQ(shape.alpha, opacity);
    scene.destroy(g);
  }
}

TEST_F(GaugeTest, HiddenGaugeDrawsNothingAndHoldsItsShownValue) {
  ui_gauge* g = make_gauge();
  draw_frame();
  g->uiVisible = 0;
  g->uiSetValue = 50;
  draw_frame();
  EXPECT_TRUE(renderer.shapes().empty());
  EXPECT_DOUBLE_EQ(g->curValue, 100);
}

}  // namespace
}  // namespace ui
