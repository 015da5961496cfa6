/*
 * Runs labels in a scene whose renderer records the draw calls, then compares those calls and the
 * labels' public fields with hand-computed numbers. A test sets fields on a new label and either
 * sends user event 1, which lays the text out without drawing, or runs a frame, which lays out
 * when needed and then draws. Both routes leave their result in items, numitems and uiCurHeight,
 * so the layout rules can be tested apart from placement, colours and draw order. Metrics of fixed
 * width make the expected positions plain arithmetic.
 */
#include "ui/text/ui_label.h"

#include <gtest/gtest.h>

#include <string>
#include <variant>
#include <vector>

#include "platform/assets/asset_store.h"
#include "platform/render/recording_renderer.h"
#include "platform/scene/scene.h"
#include "tests/ui/shared_assets.h"

namespace ui {
namespace {

using platform::HAlign;
using platform::TextDraw;
using platform::VAlign;

// Receives notifications, to show that a label sends none.
class LabelReceiver : public platform::Instance {
 public:
  using Base = platform::Instance;
  static constexpr std::string_view kind_name = "label_test_receiver";
  int heard = 0;
  void on_user(int, InstanceId) override { ++heard; }
};

// Every character of the test font is 10 pixels wide and a line is 20 high, so a line with the
// default spacing of 1 takes 21 pixels.
class LabelTest : public ::testing::Test {
 protected:
  // Runs no frame, so fields that a test sets on the returned label still count for its first
  // layout. The defaults put the box at (10, 20) with a height of 100, which is where the 20 added
  // to expected y values comes from.
  ui_label* make(const std::string& text, double w, double h = 100, double x = 10, double y = 20) {
    ui_label* l = scene.create<ui_label>(x, y);
    l->uiTextValue = text;
    l->uiSetWidth = w;
    l->uiSetHeight = h;
    l->apply_requested_size();
    return l;
  }

  // Earlier calls are forgotten first, so the list holds the texts of this one frame, in draw
  // order. It is a copy and stays valid over later frames.
  std::vector<TextDraw> draw_frame() {
    renderer.forget();
    scene.frame();
    return renderer.texts();
  }

  // The order of these members matters: the renderer is built from the metrics and the scene from
  // the renderer, and destruction runs in reverse, so the scene goes first.
  platform::FixedWidthMetrics metrics{10, 20};
  platform::RecordingRenderer renderer{shared_assets(), metrics};
  platform::Scene scene{renderer};
};

TEST_F(LabelTest, StartsWithOneEmptyLineAndNeverTakesTheFocus) {
  ui_label* l = scene.create<ui_label>(0, 0);
  // A label that was never laid out has one empty line, while laying out an empty text gives no
  // lines at all, as the last row of the layout table shows.
  EXPECT_EQ(l->items, std::vector<std::string>{""});
  EXPECT_EQ(l->numitems, 1);
  EXPECT_EQ(l->multLines, 0);
  EXPECT_EQ(l->lasttext, "");
  EXPECT_EQ(l->uiDrawBackColor, 0);
  EXPECT_EQ(l->uiBackColor2, 12632256);
  EXPECT_EQ(l->canfocus, 0);
  EXPECT_EQ(l->width(), 64);  // the kind's own image

  l->inForm = 1;  // even inside a form
  l->uiEventObject = platform::kind_of<LabelReceiver>();
  LabelReceiver* receiver = scene.create<LabelReceiver>(0, 0);
  // Press and release get a frame each, so the label has the chance to react to both. The event
  // target is set beforehand; without it a heard count of 0 would prove nothing.
  scene.input().press_pointer(20, 20);
  scene.frame();
  scene.input().release_pointer(20, 20);
  scene.frame();
  EXPECT_EQ(l->isFocused, 0);
  EXPECT_EQ(l->uiFocusID, noone);
  EXPECT_EQ(receiver->heard, 0);
}

TEST_F(LabelTest, LayoutSplitsAtSpacesBreaksAndTheBoxWidth) {
  struct Case {
    const char* what;
    std::string text;
    double width;
    double xscale;
    std::vector<std::string> lines;
  };
  // A line must measure less than the width minus 3, counting two characters beyond the words it
  // shows. "ab cd" counts as 7 characters, or 70 pixels: it fits below 71 in a box of 74 and wraps
  // at 70 in a box of 73. With a text scale of 2 it counts as 140, which is over the 137 left of
  // 140. The first word is tested the same way, so one that is too wide leaves an empty line
  // before it.
  const std::vector<Case> cases = {
      {"both words fit", "Hello world", 200, 1, {"Hello world "}},
      {"too narrow for both", "Hello world", 100, 1, {"Hello ", "world "}},
      {"just under width - 3", "ab cd", 74, 1, {"ab cd "}},
      {"at width - 3 it wraps", "ab cd", 73, 1, {"ab ", "cd "}},
      {"the text scale narrows the fit", "ab cd", 140, 2, {"ab ", "cd "}},
      {"escaped hash stays in the line", "a\\#b", 200, 1, {"a\\#b "}},
      {"hash breaks the line", "a#b", 200, 1, {"a ", "b "}},
      {"two breaks give a line of one space", "ab##cd", 200, 1, {"ab ", " ", "cd "}},
      {"leading and trailing hash", "#ab#", 200, 1, {"ab "}},
      {"line feed breaks, carriage return vanishes", "ab\r\ncd", 200, 1, {"ab ", "cd "}},
      {"leading space dropped", " ab", 200, 1, {"ab "}},
      {"extra spaces kept", "a  b", 200, 1, {"a  b "}},
      {"a word wider than the box comes after an empty line",
       "Wonderful day",
       80,
       1,
       {"", "Wonderful ", "day "}},
      {"a single character still shows", "x", 10, 1, {"", "x "}},
      {"empty text", "", 200, 1, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    ui_label* l = make(c.text, c.width);
    l->uiXscale = c.xscale;
    // Event 1 lays out directly. No frame follows, so uiCurHeight still holds the extra 5 that
    // drawing takes off: two lines give 2 * 21 + 5 = 47, and an empty text gives 5.
    scene.user_event(l, 1, noone);
    EXPECT_EQ(l->items, c.lines);
    const int n = static_cast<int>(c.lines.size());
    EXPECT_EQ(l->numitems, n);
    EXPECT_EQ(l->multLines, n > 1 ? 1 : 0);
    EXPECT_DOUBLE_EQ(l->uiCurHeight, n * 21 + 5);
    scene.destroy(l);
  }
}

TEST_F(LabelTest, MeasuredHeightFollowsScaleAndSpacingAndDropsTheMarginAtDraw) {
  ui_label* l = make("Hello world", 100);
  l->uiYscale = 2;
  l->uiLineSpacing = 4;
  scene.user_event(l, 1, noone);
  // The leading 2 is the number of lines, not the scale. A line takes 20 * 2 = 40 plus the spacing
  // of 4, which is not scaled, so the sum is 88 and the margin makes it 93. The draw then leaves
  // 88.
  EXPECT_DOUBLE_EQ(l->uiCurHeight, 2 * (40 + 4) + 5);
  draw_frame();
  EXPECT_DOUBLE_EQ(l->uiCurHeight, 2 * (40 + 4));
}

TEST_F(LabelTest, TextThatFitsWithAnXIsOneLineEvenWithBreaks) {
  // This check comes before the layout and adds one "X" to the text. "abcdefghij" needs 110
  // pixels, so it is laid out, and being too wide for the box as a word it gets an empty line in
  // front: two items from a single word.
  struct Case {
    std::string text;
    int numitems;
  };
  // Box 100 wide: "abcdefghi" + "X" is exactly 100, not wider.
  const std::vector<Case> cases = {
      {"abcdefghi", 1}, {"abcd#efgh", 1}, {"abcd\nefgh", 1}, {"abcdefghij", 2}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    ui_label* l = make(c.text, 100);
    draw_frame();
    EXPECT_EQ(l->numitems, c.numitems);
    EXPECT_EQ(l->lasttext, c.text);
    // Without this the label would still draw in the next case's frame, and the text counts would
    // include it.
    scene.destroy(l);
  }

  // Laid out into a single line (the text scale makes it fit), the label still shows its text
  // as it stands, without the layout's trailing space.
  ui_label* narrow = make("abcdefghijk", 100);
  narrow->uiXscale = 0.5;
  const std::vector<TextDraw> one = draw_frame();
  ASSERT_EQ(one.size(), 1u);
  EXPECT_EQ(one[0].text, "abcdefghijk");
  EXPECT_EQ(narrow->items, std::vector<std::string>{"abcdefghijk "});
  scene.destroy(narrow);

  // The drawer breaks the one line at "#"; the block is still placed as one line.
  ui_label* l = make("abcd#efgh", 100);
  const std::vector<TextDraw> t = draw_frame();
  EXPECT_EQ(l->numitems, 1);
  ASSERT_EQ(t.size(), 1u);
  EXPECT_EQ(t[0].text, "abcd#efgh");
  // The recorded text is what the label handed over, while the lines of the call show how the
  // renderer split it. Placed as two lines, the block would start at (100 - 42) / 2 = 29 instead
  // of 39.
  EXPECT_EQ(renderer.calls.back().lines.size(), 2u);
  EXPECT_DOUBLE_EQ(t[0].y, 20 + 39);  // (100 - 21) / 2, fraction dropped
}

// The escape has to survive the layout: a bare "#" handed to the renderer would break the line.
// The backslash is gone only in the renderer's resolved lines.
TEST_F(LabelTest, WrappedLinesAreDrawnAsLaidOutAndEscapedHashShowsAsHash) {
  ui_label* l = make("Hello, a\\#b", 100);
  const std::vector<TextDraw> t = draw_frame();
  ASSERT_EQ(t.size(), 2u);
  EXPECT_EQ(t[0].text, "Hello, ");
  EXPECT_EQ(t[1].text, "a\\#b ");
  ASSERT_EQ(renderer.calls.back().lines.size(), 1u);
  EXPECT_EQ(renderer.calls.back().lines[0].text, "a#b ");
  EXPECT_EQ(l->multLines, 1);
}

TEST_F(LabelTest, BlockIsCentredUnlessToldToStartAtTheTop) {
  struct Case {
    const char* what;
    std::string text;
    int center_wrap;
    double yscale;
    std::vector<double> tops;  // relative to the box top
  };
  // In a box 100 wide, two of these words count as 110 pixels, so each word gets its own line.
  // Halves are dropped when centring: 37 / 2 = 18.5 puts the first line at 18, and the next ones
  // follow 21 apart.
  const std::vector<Case> cases = {
      {"three lines centred", "aaaa bbbb cccc", 1, 1, {18, 39, 60}},  // (100 - 63) / 2
      {"three lines at the top", "aaaa bbbb cccc", 0, 1, {0, 21, 42}},
      {"one line is always centred", "aaaa", 0, 1, {39}},
      // The measured height already holds the y scale; the margin scales it once more.
      {"scaled line", "aaaa", 1, 2, {9}},  // (100 - 41 * 2) / 2
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    ui_label* l = make(c.text, 100, 100, 10, 20);
    l->uiCenterWrap = c.center_wrap;
    l->uiYscale = c.yscale;
    const std::vector<TextDraw> t = draw_frame();
    ASSERT_EQ(t.size(), c.tops.size());
    for (size_t i = 0; i < t.size(); ++i) EXPECT_DOUBLE_EQ(t[i].y, 20 + c.tops[i]) << i;
    scene.destroy(l);
  }
}

TEST_F(LabelTest, AlignmentPlacesTheAnchorAndIsHandedToTheDrawer) {
  struct Case {
    int align, align_v;
    double anchor_x;
    HAlign h;
    VAlign v;
  };
  // Box at x 10, 201 wide.
  const std::vector<Case> cases = {
      {0, 0, 15, HAlign::left, VAlign::top},
      {1, 1, 110, HAlign::center, VAlign::middle},
      {2, 2, 203, HAlign::right, VAlign::bottom},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.align);
    ui_label* l = make("Hi", 201, 100, 10, 20);
    l->uiAlign = c.align;
    l->uiAlignV = c.align_v;
    const std::vector<TextDraw> t = draw_frame();
    ASSERT_EQ(t.size(), 1u);
    EXPECT_DOUBLE_EQ(t[0].x, c.anchor_x);
    EXPECT_EQ(t[0].halign, c.h);
    EXPECT_EQ(t[0].valign, c.v);
    scene.destroy(l);
  }
}

// Draws a text in whatever alignment is in force, as an object that sets none of its own.
class PlainText : public platform::Instance {
 public:
  using Base = platform::Instance;
  static constexpr std::string_view kind_name = "label_test_plain_text";
  void on_draw() override { scene().renderer().draw_text(x, y, "plain"); }
};

TEST_F(LabelTest, ItsAlignmentStaysWithItsOwnText) {
  ui_label* l = make("Hi", 201);
  l->uiAlign = 2;
  l->uiAlignV = 1;
  // The greater depth draws first, so an alignment left behind by the label would reach the plain
  // text. The second frame also catches one that carries over from the frame before.
  l->depth = 10;
  scene.create<PlainText>(0, 300, 0);  // drawn after the label
  for (int frame = 0; frame < 2; ++frame) {
    const std::vector<TextDraw> t = draw_frame();
    ASSERT_EQ(t.size(), 2u);
    EXPECT_EQ(t[0].valign, VAlign::middle);
    EXPECT_EQ(t[1].text, "plain");
    EXPECT_EQ(t[1].halign, HAlign::left);
    EXPECT_EQ(t[1].valign, VAlign::top);
  }
}

TEST_F(LabelTest, LoadingLabelDrawsTwoGreyRingsBeforeItsWhiteText) {
  ui_label* l = make("Loading...", 400, 100, 0, 0);
  l->depth = -9999;
  l->uiFont = 6;
  l->uiTextColor = 16777215;
  l->uiDrawOutlines = 2;
  l->uiBackColor2 = 8421504;
  const std::vector<TextDraw> t = draw_frame();
  // Two rings of eight copies plus the text itself. Entry (ring - 1) * 8 + k is copy k of a ring,
  // with its offset multiplied by the ring number: ring 2, k 6 is entry 14, drawn at (5 + 2, 39 -
  // 2).
  ASSERT_EQ(t.size(), 17u);
  const double ax = 5, ay = 39;
  const double offsets[8][2] = {{0, -1}, {0, 1},   {1, 0},  {-1, 0},
                                {1, 1},  {-1, -1}, {1, -1}, {-1, 1}};
  for (int ring = 1; ring <= 2; ++ring) {
    for (int k = 0; k < 8; ++k) {
      const TextDraw& d = t[(ring - 1) * 8 + k];
      SCOPED_TRACE(testing::Message() << "ring " << ring << " offset " << k);
      EXPECT_EQ(d.colours[0], 8421504);
      EXPECT_DOUBLE_EQ(d.x, ax + offsets[k][0] * ring);
      EXPECT_DOUBLE_EQ(d.y, ay + offsets[k][1] * ring);
      EXPECT_EQ(d.font, 6);
    }
  }
  EXPECT_EQ(t[16].colours[0], 16777215);
  EXPECT_DOUBLE_EQ(t[16].x, ax);
  EXPECT_DOUBLE_EQ(t[16].y, ay);
  EXPECT_EQ(t[16].text, "Loading...");
}

TEST_F(LabelTest, RingsGoLineByLineThenShadowsThenText) {
  // At 70 wide the words part, but each still fits alone: 60 counted pixels against a limit of 67,
  // so no empty line comes first.
  ui_label* l = make("aaaa bbbb", 70, 100, 0, 0);
  l->uiCenterWrap = 0;
  l->uiDrawOutlines = 1;
  l->uiDrawShadows = 2;
  l->uiBackColor2 = 255;
  l->uiTextColor = 0;
  const std::vector<TextDraw> t = draw_frame();
  // Sixteen ring copies, four shadow copies and two lines of text. The rings finish one line
  // before starting the next, whereas a shadow step covers both lines before the next step.
  ASSERT_EQ(t.size(), 2u * 8 + 2u * 2 + 2u);
  for (int k = 0; k < 8; ++k) EXPECT_EQ(t[k].text, "aaaa ");
  for (int k = 8; k < 16; ++k) EXPECT_EQ(t[k].text, "bbbb ");
  struct Expect {
    std::string text;
    double x, y;
    int colour;
  };
  const std::vector<Expect> tail = {
      {"aaaa ", 6, 1, 255}, {"bbbb ", 6, 22, 255},  // shadow 1
      {"aaaa ", 7, 2, 255}, {"bbbb ", 7, 23, 255},  // shadow 2
      {"aaaa ", 5, 0, 0},   {"bbbb ", 5, 21, 0},    // the text
  };
  for (size_t i = 0; i < tail.size(); ++i) {
    const TextDraw& d = t[16 + i];
    SCOPED_TRACE(i);
    EXPECT_EQ(d.text, tail[i].text);
    EXPECT_DOUBLE_EQ(d.x, tail[i].x);
    EXPECT_DOUBLE_EQ(d.y, tail[i].y);
    EXPECT_EQ(d.colours[0], tail[i].colour);
  }
}

TEST_F(LabelTest, BackgroundIsARoundedBoxOnlyWhenAsked) {
  ui_label* l = make("Hi", 200, 80, 10, 20);
  draw_frame();
  EXPECT_TRUE(renderer.shapes().empty());

  // Only the x radius is set, so the 15 expected for y is the label's own starting value. Equal
  // first and second colours mean a plain fill without a gradient.
  l->uiDrawBackColor = 1;
  l->uiBackColor = 4235519;
  l->uiRadiusX = 6;
  draw_frame();
  const std::vector<platform::ShapeDraw> s = renderer.shapes();
  ASSERT_EQ(s.size(), 1u);
  EXPECT_EQ(s[0].kind, platform::ShapeKind::round_rectangle);
  EXPECT_FALSE(s[0].outline);
  EXPECT_DOUBLE_EQ(s[0].x1, 10);
  EXPECT_DOUBLE_EQ(s[0].y1, 20);
  EXPECT_DOUBLE_EQ(s[0].x2, 210);
  EXPECT_DOUBLE_EQ(s[0].y2, 100);
  EXPECT_DOUBLE_EQ(s[0].radius_x, 6);
  EXPECT_DOUBLE_EQ(s[0].radius_y, 15);
  EXPECT_EQ(s[0].colours[0], 4235519);
  EXPECT_EQ(s[0].colours[1], 4235519);
  // The background goes under the text.
  EXPECT_TRUE(std::holds_alternative<platform::ShapeDraw>(renderer.calls.front().call));
}

TEST_F(LabelTest, HiddenOrZoomedOutLabelDrawsNothingOfItsOwn) {
  struct Case {
    const char* what;
    int visible;
    double zoom;
  };
  const std::vector<Case> cases = {{"hidden", 0, 1}, {"zoomed out", 1, 0.1}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    ui_label* l = make("Loading...", 200);
    // Background, outlines and shadows are switched on as well, so that none of them can slip past
    // the visibility and zoom checks.
    l->uiDrawBackColor = 1;
    l->uiDrawOutlines = 2;
    l->uiDrawShadows = 1;
    l->uiVisible = c.visible;
    l->uiZoomFactor = c.zoom;
    draw_frame();
    EXPECT_TRUE(renderer.texts().empty());
    EXPECT_TRUE(renderer.shapes().empty());
    scene.destroy(l);
  }
}

TEST_F(LabelTest, EffectOffsetsScaleAndTurnTheTextButFadingLeavesItsOpacity) {
  struct Case {
    const char* what;
    double pulse, wobble, fading;
    int jello, enabled;
    double xscale, yscale, angle, alpha;
  };
  // The effect fields are written directly, without an animator. A pulse is added to both scales;
  // with jello it is subtracted from x and added to y, so -0.25 gives 1.25 and 0.75. The wobble is
  // added to the label's own angle of 5.
  const std::vector<Case> cases = {
      {"still", 0, 0, 0, 0, 1, 1, 1, 5, 1},
      {"pulse grows both axes", 0.25, 0, 0, 0, 1, 1.25, 1.25, 5, 1},
      {"jello pulse squashes", -0.25, 0, 0, 1, 1, 1.25, 0.75, 5, 1},
      {"wobble turns", 0, 10, 0, 0, 1, 1, 1, 15, 1},
      {"fading leaves the opacity", 0, 0, 0.5, 0, 1, 1, 1, 5, 1},
      {"disabled draws at half", 0, 0, 0, 0, 0, 1, 1, 5, 0.5},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    ui_label* l = make("Hi", 200);
    l->uiAngle = 5;
    l->uiAniPulse = c.pulse;
    l->uiAniWobble = c.wobble;
    l->uiAniFading = c.fading;
    l->uiPulseJello = c.jello;
    l->uiEnabled = c.enabled;
    const std::vector<TextDraw> t = draw_frame();
    ASSERT_EQ(t.size(), 1u);
    EXPECT_DOUBLE_EQ(t[0].xscale, c.xscale);
    EXPECT_DOUBLE_EQ(t[0].yscale, c.yscale);
    EXPECT_DOUBLE_EQ(t[0].angle, c.angle);
    EXPECT_DOUBLE_EQ(t[0].alpha, c.alpha);
    scene.destroy(l);
  }
}

TEST_F(LabelTest, OnlyANewTextOrAClearedLastTextLaysOutAgain) {
  ui_label* l = make("Hello world", 300);
  draw_frame();
  EXPECT_EQ(l->numitems, 1);

  l->uiSetWidth = 100;  // narrower, but the text is unchanged
  EXPECT_EQ(draw_frame().size(), 1u);
  EXPECT_EQ(l->numitems, 1);

  // The layout runs when the text differs from lasttext, so clearing that field is how an owner
  // makes a new width take effect. The 120 pixels that fitted in 300 then wrap at 100.
  l->lasttext = "";
  const std::vector<TextDraw> t = draw_frame();
  ASSERT_EQ(t.size(), 2u);
  EXPECT_EQ(t[0].text, "Hello ");
  EXPECT_EQ(t[1].text, "world ");

  l->uiTextValue = "Bye";
  const std::vector<TextDraw> bye = draw_frame();
  ASSERT_EQ(bye.size(), 1u);
  EXPECT_EQ(bye[0].text, "Bye");
}

}  // namespace
}  // namespace ui
