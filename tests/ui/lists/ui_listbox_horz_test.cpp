// The horizontal list box: cells laid out left to right by the built-in drawing and by cell
// renderers, taps and their delayed notification, snapping to cells, automatic selection,
// flicks, item images, arrows and the off-screen target's life.
#include "ui/lists/ui_listbox_horz.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>

#include "list_fixture.h"
#include "platform/assets/asset_store.h"
#include "platform/audio/audio.h"

namespace ui::testing {
namespace {

// The defaults are values a real notice would not carry: -99 differs from the -1 that a strip uses
// for no selection, so a record that was never filled in cannot pass for one of an unselected
// strip.
struct CellNotice {
  int event = -1;
  platform::InstanceId other = platform::noone;
  int itemindex = -99;
  long long frame = -1;
};

// The log is a function-local static because the receivers are created by the scene and hold no
// pointer to the fixture. It therefore outlives a single test and has to be emptied before each
// one.
std::vector<CellNotice>& cell_notices() {
  static std::vector<CellNotice> all;
  return all;
}

// Stands in for the object that a strip notifies. It looks the sender up by id and stores the
// selection as it is at delivery, not at the tap, which lets a test tell whether something changed
// the selection in between. A sender that is not a strip, or is gone, is logged with -99.
class CellReceiver : public platform::Instance {
 public:
  using Base = platform::Instance;
  static constexpr std::string_view kind_name = "test_cell_receiver";
  void on_user(int n, platform::InstanceId other) override {
    const auto* list = scene().find_as<ui_listbox_horz>(other);
    cell_notices().push_back({n, other, list ? list->itemindex : -99, scene().frame_number()});
  }
};

// The list fixture's scene, clock and recording renderer; its test renderer returns
// row_height(i) as the width of cell i.
class HorzListTest : public ListTest {
 protected:
  static constexpr double strip_h = 150;
  static constexpr double text_h = 20;  // "Xypg" in the test font

  // The base set-up runs first; the log is then emptied because it is shared by the whole process
  // and would still hold the notices of the previous test.
  void SetUp() override {
    ListTest::SetUp();
    cell_notices().clear();
  }

  // A strip at (20, 100), 600 by 150, of cells "cell 0", "cell 1", ..., notifying CellReceiver.
  ui_listbox_horz* make_strip(int cells, bool custom = false) {
    // The remaining settings keep their defaults, among them a cell width of 100, on which the
    // expected numbers in these tests rest.
    auto* list = scene.create<ui_listbox_horz>(list_x, list_y);
    list->uiSetWidth = list_w;
    list->uiSetHeight = strip_h;
    list->items.clear();
    for (int i = 0; i < cells; ++i) list->items.push_back("cell " + std::to_string(i));
    if (custom) list->uiCustomDrawScript = test_renderer;
    // The strip addresses its listeners by kind, not by instance, so a receiver is made only when
    // the scene has none. Tests that build several strips in turn thus keep a single receiver and
    // can count notices.
    if (scene.all<CellReceiver>().empty()) scene.create<CellReceiver>(0, 0);
    list->uiEventObject = platform::kind_of<CellReceiver>();
    list->uiControlName = "strip";
    return list;
  }

  // A press at strip-relative x, then (after `ms`) a release dx further right and dy lower.
  void tap_at(double window_x, double dx = 0, double dy = 0, int64_t ms = 50) {
    // Press and release are handled in separate frames, and the clock, which counts microseconds,
    // advances between them so that the gesture has a duration. On return the release was handled
    // in frame_number() - 1, which the timing checks rely on.
    scene.input().press_pointer(list_x + window_x, list_y + 50);
    frames();
    clock.advance(ms * 1000);
    scene.input().release_pointer(list_x + window_x + dx, list_y + 50 + dy);
    frames();
  }
  // Press, move by dx while held (one frame), wait `ms`, release there.
  void hdrag(double window_x, double dx, int64_t ms) {
    // The whole distance is covered in the held frame and the release happens at the same point,
    // so `ms` alone decides whether the same dx counts as a slow drag or a flick.
    scene.input().press_pointer(list_x + window_x, list_y + 50);
    frames();
    scene.input().move_pointer(list_x + window_x + dx, list_y + 50);
    frames();
    clock.advance(ms * 1000);
    scene.input().release_pointer(list_x + window_x + dx, list_y + 50);
    frames();
  }
  // The limit of 200 frames makes a strip that does not come to rest fail the following
  // expectation instead of hanging the test.
  void settle(ui_listbox_horz* list) {
    for (int i = 0; i < 200 && (list->flicked != 0 || list->rubberbanding != 0); ++i) frames();
  }

  // Returns the texts in drawing order. A target of -1 stands for the window itself; a strip's
  // cells are found under its CurSurface. Calls add up over frames until renderer.forget(), so a
  // test that wants one frame alone must forget first.
  std::vector<platform::TextDraw> texts_in(int target) const {
    std::vector<platform::TextDraw> out;
    for (const platform::RecordedCall& c : renderer.calls)
      if (const auto* t = std::get_if<platform::TextDraw>(&c.call); t && c.target == target)
        out.push_back(*t);
    return out;
  }
};

// Running sums, the form in which a strip keeps its cell boundaries: widths 100, 100, 100 give
// right edges 100, 200, 300.
std::vector<double> rights_of(const std::vector<double>& widths) {
  std::vector<double> out;
  double c = 0;
  for (double w : widths) out.push_back(c += w);
  return out;
}

// --- layout ---

TEST_F(HorzListTest, BuiltInCellsStandSideBySideInTheTargetAndTheWindowIsCopiedOut) {
  ui_listbox_horz* list = make_strip(10);
  list->itemindex = 2;
  frames();

  // Cells whose left edge lies within the window (0 to 601) are drawn; column 0 of the target
  // is one cell left of the window.
  const std::vector<platform::TextDraw> texts = texts_in(list->CurSurface);
  // Left edges 0, 100, ..., 600 pass the limit of 601, so cell 6 is drawn although it starts
  // exactly at the window's right edge; cell 7 at 700 is not.
  ASSERT_EQ(texts.size(), 7u);
  for (int i = 0; i < 7; ++i) {
    SCOPED_TRACE(i);
    EXPECT_EQ(texts[i].text, "cell " + std::to_string(i));
    // The 100 is the spare cell left of the window, 2 the text inset and 50 half a cell: the text
    // of cell 3 is centred on column 452.
    EXPECT_EQ(texts[i].x, 100 + 100 * i + 2 + 50);  // centred by default
    EXPECT_EQ(texts[i].y, strip_h - text_h);        // at the bottom by default
    EXPECT_EQ(texts[i].halign, platform::HAlign::center);
    EXPECT_EQ(texts[i].colours[0], i == 2 ? list->uiHiliteColor : list->uiTextColor);
  }
  EXPECT_EQ(list->itemspos, rights_of(std::vector<double>(10, 100)));
  // The lowest offset the strip may rest at, 600 - 1000 = -400, where the last cell's right edge
  // meets the window's right edge.
  EXPECT_EQ(list->bottomline, list_w - 1000);
  EXPECT_EQ(list->noscroll, 0);

  // The selected cell is highlighted, the others end in a vertical line.
  int lines = 0, highlights = 0;
  for (const platform::RecordedCall& c : renderer.calls) {
    const auto* s = std::get_if<platform::ShapeDraw>(&c.call);
    if (!s || c.target != list->CurSurface) continue;
    if (s->kind == platform::ShapeKind::line) {
      ++lines;
      EXPECT_EQ(s->x1, s->x2);
      EXPECT_EQ(s->y1, 0);
      EXPECT_EQ(s->y2, strip_h);
      EXPECT_NE(s->x1, 100 + 300);  // not after the selected cell
    }
    if (s->kind == platform::ShapeKind::rectangle && s->colours[0] == list->uiHiliteBackColor) {
      ++highlights;
      // Cell 2 covers list coordinates 200 to 300, which the spare cell shifts to columns 300 to
      // 400.
      EXPECT_EQ(s->x1, 300);
      EXPECT_EQ(s->x2, 400);
      EXPECT_EQ(s->y2, strip_h - 1);
      EXPECT_EQ(s->colours[1], list->uiHiliteBackColor2);
    }
  }
  // Seven cells are drawn and the selected one has no line.
  EXPECT_EQ(lines, 6);
  EXPECT_EQ(highlights, 1);

  const std::vector<platform::TargetCall> copies = target_calls("draw_part");
  ASSERT_EQ(copies.size(), 1u);
  // The copy starts at column 100, which leaves the spare cell out. Cells that are partly scrolled
  // off on the left can thus be drawn whole in the target and are cut off only by this copy.
  EXPECT_EQ(copies[0].a, 100);
  EXPECT_EQ(copies[0].b, 0);
  EXPECT_EQ(copies[0].c, list_w);
  EXPECT_EQ(copies[0].d, strip_h);
  EXPECT_EQ(copies[0].x, list_x);
  EXPECT_EQ(copies[0].y, list_y);

  // Scrolled by 250: cells from list coordinate 150 on reach the target, 200 at column 50.
  list->drawy = -250;
  renderer.forget();
  frames();
  const std::vector<platform::TextDraw> scrolled = texts_in(list->CurSurface);
  ASSERT_EQ(scrolled.size(), 7u);
  EXPECT_EQ(scrolled[0].text, "cell 2");
  EXPECT_EQ(scrolled[0].x, 50 + 2 + 50);
}

TEST_F(HorzListTest, CellRenderersGetTheirPlaceAndWidthsAndOnlyCellsInReachAreDrawn) {
  row_height = [](int) { return 150.0; };
  ui_listbox_horz* list = make_strip(10, true);
  // The list of images may be shorter than the list of items; items past its end count as having
  // no image, just like those whose image does not exist.
  list->sprites = {0, 9999};  // an image, one that does not exist, then none
  list->itemindex = 1;
  frames();

  std::vector<RowCall> drawn = calls_in_frame(0);
  ASSERT_EQ(drawn.size(), 5u);  // left edges 0 to 600
  for (int i = 0; i < 5; ++i) {
    SCOPED_TRACE(i);
    const RowDraw& cell = drawn[i].row;
    EXPECT_EQ(cell.list, list);
    EXPECT_EQ(cell.row, i);
    EXPECT_EQ(cell.x, 100 + 150 * i);
    EXPECT_EQ(cell.y, 0);
    EXPECT_EQ(cell.line_height, strip_h);
    // The renderer is told the configured cell width of 100, even though the width it returns,
    // 150, is what places the next cell.
    EXPECT_EQ(cell.width, 100);
    EXPECT_EQ(cell.item, "cell " + std::to_string(i));
    EXPECT_EQ(cell.selected, i == 1 ? 1 : 0);
    EXPECT_EQ(cell.image, i == 0 ? 0 : -1) << "the item's image, if it exists";
    EXPECT_EQ(drawn[i].alpha, 1);
  }
  // Only cells that were drawn have a measured width. The five beyond the window are entered with
  // the default of 100, so the total is 5 * 150 + 5 * 100 = 1250 until scrolling brings them into
  // reach.
  EXPECT_EQ(list->itemspos, rights_of({150, 150, 150, 150, 150, 100, 100, 100, 100, 100}));
  EXPECT_EQ(list->item_image(0), 0);
  EXPECT_EQ(list->item_image(1), -1);
  EXPECT_EQ(list->item_image(2), -1);

  // Cells left of the target are measured invisibly at 0; the first one in reach lands where
  // its list coordinate falls on the target.
  list->drawy = -500;  // the target starts at list coordinate 400
  frames();
  drawn = calls_in_frame(1);
  ASSERT_GE(drawn.size(), 4u);
  // Cells 0 to 2 start at 0, 150 and 300, before 400. They still have to be run, because only the
  // renderer knows their widths and the place of cell 3 depends on their sum.
  for (int i = 0; i < 3; ++i) {
    EXPECT_EQ(drawn[i].row.x, 0);
    EXPECT_EQ(drawn[i].alpha, 0);
  }
  EXPECT_EQ(drawn[3].row.x, 450 - 400);
  EXPECT_EQ(drawn[3].alpha, 1);
}

TEST_F(HorzListTest, ALeftMarginLeavesTheLastCellShortOfTheRightEdgeAtTheLimit) {
  ui_listbox_horz* list = make_strip(10);
  list->uiLeftMargin = 30;
  frames();
  // With a margin the limit lies one further cell width to the left: 600 - 1000 - 100 = -500.
  EXPECT_EQ(list->bottomline, list_w - 1000 - 100);
  EXPECT_EQ(texts_in(list->CurSurface).at(0).x, 100 + 30 + 2 + 50);
  list->drawy = list->bottomline;
  // Several frames are run because a strip past its limit would start to spring back; an unchanged
  // offset shows that the limit itself is a resting place.
  frames(3);
  EXPECT_EQ(list->drawy, list->bottomline);  // at rest there
  // In numbers 1000 - 500 + 30 = 530, which is 70 short of the width of 600.
  const double last_right_on_screen = list->itemspos.back() + list->drawy + list->uiLeftMargin;
  EXPECT_EQ(last_right_on_screen, list_w - (100 - 30));
}

// --- taps ---

struct HorzTapCase {
  // A press at `at`, measured from the strip's left edge, released dx and dy away, on a strip with
  // the given offset and margin. A `selected` of -1 means that the gesture is not a tap and must
  // not send anything.
  const char* name;
  double drawy, margin;
  double at, dx, dy;
  int selected;
};

class HorzTapTest : public HorzListTest, public ::testing::WithParamInterface<HorzTapCase> {};

TEST_P(HorzTapTest, ATapSelectsTheCellUnderThePressAndNotifiesAFrameLater) {
  const HorzTapCase& c = GetParam();
  ui_listbox_horz* list = make_strip(20);
  list->uiLeftMargin = c.margin;
  frames();
  list->drawy = c.drawy;
  frames();
  tap_at(c.at, c.dx, c.dy);
  // The frame counter already points at the next frame when tap_at returns, hence the subtraction.
  const long long release = scene.frame_number() - 1;
  // The selection changes in the release frame itself; only the notification waits for the next
  // frame.
  EXPECT_EQ(list->itemindex, c.selected);
  frames(2);
  if (c.selected < 0) {
    EXPECT_TRUE(cell_notices().empty());
    return;
  }
  ASSERT_EQ(cell_notices().size(), 1u);
  EXPECT_EQ(cell_notices()[0].event, 0);
  EXPECT_EQ(cell_notices()[0].other, list->id);
  EXPECT_EQ(cell_notices()[0].itemindex, c.selected);
  EXPECT_EQ(cell_notices()[0].frame, release + 1);
}

// The cell is found by taking offset and margin off the press position: 10 + 250 = 260 lies in
// cell 2, and 110 - 30 = 80 in cell 0. A cell owns its left edge but not its right one, so 200
// belongs to cell 2. A horizontal movement of 15 is the first that is no longer a tap.
INSTANTIATE_TEST_SUITE_P(
    Taps, HorzTapTest,
    ::testing::Values(HorzTapCase{"FirstCell", 0, 0, 50, 0, 0, 0},
                      HorzTapCase{"SecondCell", 0, 0, 150, 0, 0, 1},
                      HorzTapCase{"OnACellsRightEdgeIsTheNextCell", 0, 0, 200, 0, 0, 2},
                      HorzTapCase{"FourteenPixelsRightIsATap", 0, 0, 150, 14, 0, 1},
                      HorzTapCase{"FourteenPixelsLeftIsATap", 0, 0, 150, -14, 0, 1},
                      HorzTapCase{"FifteenPixelsIsADrag", 0, 0, 150, 15, 0, -1},
                      HorzTapCase{"VerticalMovementDoesNotCount", 0, 0, 150, 0, 40, 1},
                      HorzTapCase{"ScrolledStrip", -250, 0, 10, 0, 0, 2},
                      HorzTapCase{"LeftMargin", 0, 30, 110, 0, 0, 0}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(HorzListTest, TapPlaysTheClickAndServesTheComboAtOnce) {
  platform::RecordingAudio audio;
  scene.set_audio(&audio);
  ui_listbox_horz* list = make_strip(10);
  list->uiClickSound = 0;
  // This is a second receiver besides the one from make_strip, but it is addressed by id through
  // uiComboID, so exactly one notice is expected.
  auto* combo = scene.create<CellReceiver>(0, 0);
  list->uiEventObject = -4;  // only the combo hears it
  list->uiComboID = combo->id;
  frames();
  tap_at(350);
  ASSERT_EQ(cell_notices().size(), 1u);
  EXPECT_EQ(cell_notices()[0].itemindex, 3);
  // The combo is told in the release frame, without the one-frame delay that the event object
  // sees.
  EXPECT_EQ(cell_notices()[0].frame, scene.frame_number() - 1);
  ASSERT_EQ(audio.played.size(), 1u);
  // Two more frames give a delayed second notice the chance to show up; the count must stay at
  // one.
  frames(2);
  EXPECT_EQ(cell_notices().size(), 1u);
}

TEST_F(HorzListTest, ATapOnAnEmptyStripSelectsNothingAndSendsNothing) {
  ui_listbox_horz* list = make_strip(0);
  frames();
  tap_at(50);
  frames(2);
  EXPECT_EQ(list->itemindex, -1);
  EXPECT_TRUE(cell_notices().empty());
}

// --- scrolling and snapping ---

TEST_F(HorzListTest, DragAndWheelMoveTheContentSideways) {
  ui_listbox_horz* list = make_strip(30);
  frames();
  scene.input().press_pointer(list_x + 400, list_y + 50);
  frames();
  // One frame for each position, so the strip follows in three steps of -20, -50 and -30, which
  // add up to -100.
  for (double px : {380.0, 330.0, 300.0}) {
    scene.input().move_pointer(list_x + px, list_y + 80);  // vertical movement is ignored
    frames();
  }
  EXPECT_EQ(list->drawy, -100);
  // Half a second of holding makes the release a slow one, so no flick carries the strip on and
  // the offset stays at -100.
  clock.advance(500000);
  scene.input().release_pointer(list_x + 300, list_y + 80);
  frames(3);
  EXPECT_EQ(list->drawy, -100);
  EXPECT_TRUE(cell_notices().empty());

  scene.input().wheel_down = true;
  frames();
  EXPECT_EQ(list->drawy, -160);  // a tenth of the width
}

// `start` is the offset before the drag, `dx` the drag and `ms` the time it is held; `rest` is the
// offset once flick and spring-back have ended.
struct SnapCase {
  const char* name;
  int snap;
  double start, dx;
  int64_t ms;
  double rest;
};

class HorzSnapTest : public HorzListTest, public ::testing::WithParamInterface<SnapCase> {};

TEST_P(HorzSnapTest, AReleaseComesToRestWhereTheFlickLeads) {
  const SnapCase& c = GetParam();
  // Forty cells put the limit at 600 - 4000 = -3400, far from each resting place below, so the
  // ends of the strip do not interfere.
  ui_listbox_horz* list = make_strip(40);
  list->uiSnapLeft = c.snap;
  frames();
  list->drawy = c.start;
  hdrag(300, c.dx, c.ms);
  settle(list);
  EXPECT_EQ(list->drawy, c.rest);  // exactly, so that the cell boundary holds for hit tests
}

// Slow drags snap from where they are let go: -100 - 30 = -130 goes to -100, -170 goes to -200,
// and -150, halfway, goes to the boundary nearer zero. A flick is first extended to its full
// length and then snapped, so -200 - 40 - 30 = -270 gives -300 and not -200, the boundary nearest
// to the release at -240.
INSTANTIATE_TEST_SUITE_P(
    Snaps, HorzSnapTest,
    ::testing::Values(SnapCase{"SlowToMinus130RestsAtMinus100", 1, -100, -30, 500, -100},
                      SnapCase{"SlowToMinus170RestsAtMinus200", 1, -100, -70, 500, -200},
                      SnapCase{"HalfwayGoesTowardZero", 1, -100, -50, 500, -100},
                      // |50 - 100 + 2 * 40| = 30 more to the left: -270, snapped to -300.
                      SnapCase{"FlickIsAimedAtTheNearestBoundary", 1, -200, -40, 100, -300},
                      SnapCase{"WithoutSnappingTheFlickRunsItsCourse", 0, -200, -40, 100, -270},
                      SnapCase{"SlowWithoutSnappingStaysPut", 0, -100, -30, 500, -130}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(HorzListTest, AFlickOf300EndsExactly300FurtherSlowingByFifteenPercent) {
  ui_listbox_horz* list = make_strip(60);
  frames();
  list->drawy = -1000;
  // Setting `flicked` directly starts a flick of known length without a gesture; it holds the
  // distance still to go, and its sign gives the direction.
  list->flicked = 300;
  frames();
  // A frame moves the strip by 15 % of what is left: 300 * 0.15 = 45, which leaves 255.
  EXPECT_DOUBLE_EQ(list->drawy, -1000 + 45);
  EXPECT_DOUBLE_EQ(list->flicked, 255);
  double before = list->drawy, last_step = 0;
  // From 300 the remainder falls to 2 or less after about thirty frames, so the bound of 100 is
  // reached only if the flick does not end.
  for (int i = 0; i < 100 && list->flicked != 0; ++i) {
    frames();
    last_step = list->drawy - before;
    before = list->drawy;
  }
  EXPECT_EQ(list->flicked, 0);
  // The steps must add up to the full 300, since snapping depends on a flick ending exactly on a
  // boundary.
  EXPECT_EQ(list->drawy, -700);
  EXPECT_LE(last_step, 2 / 0.85);  // the last 15 % and the remainder of 2 or less
}

TEST_F(HorzListTest, APressStopsAFlick) {
  ui_listbox_horz* list = make_strip(60);
  frames();
  list->drawy = -1000;
  list->flicked = -300;
  // This frame gets the flick under way, so the press below meets a moving strip.
  frames();
  scene.input().press_pointer(list_x + 300, list_y + 50);
  frames();
  EXPECT_EQ(list->flicked, 0);
}

// Judged by press and release alone, each final gesture here would be a tap: it is short and moves
// less than 15 pixels sideways. What rules it out is its course: the strip was moving when
// pressed, the pointer left the strip, or the drag had passed a third of the width (220 against
// 200).
TEST_F(HorzListTest, APressThatOnlyStopsTheStripOrEndsOffItIsNoTap) {
  struct Case {
    const char* name;
    std::function<void(ui_listbox_horz&)> gesture;
  };
  // The helpers run a frame after each input, so the strip sees press, move and release one by
  // one; folded into one frame, the intermediate positions would be lost.
  const auto press = [this](double px, double py) {
    scene.input().press_pointer(px, py);
    frames();
  };
  const auto move = [this](double px, double py) {
    scene.input().move_pointer(px, py);
    frames();
  };
  const auto release = [this](double px, double py) {
    clock.advance(50000);
    scene.input().release_pointer(px, py);
    frames();
  };
  const double y = list_y + 50;
  const Case cases[] = {
      {"a press while it springs back from a fast pull",
       [&](ui_listbox_horz& list) {
         press(list_x + 100, y);
         move(list_x + 320, y);  // past a third of the width: the drag ends by itself
         release(list_x + 320, y);
         ASSERT_GT(list.drawy, 200) << "flung further past a third of the width";
         press(list_x + 300, y);
         release(list_x + 300, y);
       }},
      {"a press during a flick",
       [&](ui_listbox_horz& list) {
         list.drawy = -1000;
         list.flicked = -300;
         frames();
         press(list_x + 300, y);
         release(list_x + 300, y);
       }},
      {"a press that slides out across the strip",
       [&](ui_listbox_horz&) {
         press(list_x + 300, y);
         move(list_x + 305, list_y - 30);
         release(list_x + 305, list_y - 30);
       }},
      {"a press that passes the limit and comes back",
       [&](ui_listbox_horz&) {
         press(list_x + 100, y);
         move(list_x + 320, y);
         move(list_x + 105, y);
         release(list_x + 105, y);
       }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    cell_notices().clear();
    ui_listbox_horz* list = make_strip(60);
    frames();
    c.gesture(*list);
    // Long enough for a spring-back to finish and for a delayed notice to arrive before the
    // checks.
    frames(40);
    EXPECT_EQ(list->itemindex, -1);
    EXPECT_TRUE(cell_notices().empty());
    // The next case puts its strip in the same place, where a leftover one would receive the same
    // presses and could add its own notices.
    scene.destroy(list);
  }
}

// --- automatic selection ---

struct AutoCase {
  // `custom` chooses between built-in cells, 100 wide, and renderer cells, 150 wide, which moves
  // the boundaries that `drawy` is compared with.
  const char* name;
  bool custom;
  double margin, drawy;
  int selected;
};

class HorzAutoTest : public HorzListTest, public ::testing::WithParamInterface<AutoCase> {};

TEST_P(HorzAutoTest, TheFirstCellRightOfTheLeftEdgeIsSelected) {
  const AutoCase& c = GetParam();
  row_height = [](int) { return 150.0; };
  ui_listbox_horz* list = make_strip(20, c.custom);
  list->uiAutoSelect = 1;
  list->uiLeftMargin = c.margin;
  frames();  // a first layout, so that the offset below lies within the content
  list->drawy = c.drawy;
  frames();
  // The cell chosen is the first whose left edge is strictly right of the strip's edge. At -250
  // that is cell 3, starting at 300; at -200 cell 2 lies exactly on the edge and is passed over
  // for cell 3. With renderer cells at -400 it is again cell 3, starting at 450.
  EXPECT_EQ(list->itemindex, c.selected);
  if (c.custom) {
    // The renderer already sees the automatic selection.
    for (const RowCall& call : calls_in_frame(1))
      EXPECT_EQ(call.row.selected, call.row.row == c.selected ? 1 : 0);
  }
}

INSTANTIATE_TEST_SUITE_P(AutoSelection, HorzAutoTest,
                         ::testing::Values(AutoCase{"AtTheLeftEdgeDoesNotCount", false, 0, 0, 1},
                                           AutoCase{"AMarginPutsCellZeroRightOfTheEdge", false, 10,
                                                    0, 0},
                                           AutoCase{"Scrolled", false, 0, -250, 3},
                                           AutoCase{"OnABoundary", false, 0, -200, 3},
                                           AutoCase{"RendererCells", true, 0, 0, 1},
                                           AutoCase{"RendererCellsScrolled", true, 0, -400, 3}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(HorzListTest, AutomaticSelectionWinsOverATapBeforeTheNotification) {
  ui_listbox_horz* list = make_strip(20);
  list->uiAutoSelect = 1;
  frames();
  // The press at 450 hits cell 4, but automatic selection sets the index back to 1 before the
  // notice goes out a frame later, so the receiver reads 1.
  tap_at(450);
  frames(2);
  ASSERT_EQ(cell_notices().size(), 1u);
  EXPECT_EQ(cell_notices()[0].itemindex, 1);
}

TEST_F(HorzListTest, SnappedFlickLeavesTheAutomaticSelectionOnTheCellAtTheEdge) {
  ui_listbox_horz* list = make_strip(40);
  list->uiAutoSelect = 1;
  list->uiSnapLeft = 1;
  frames();
  list->drawy = -100;
  hdrag(300, -73, 90);  // |50 - 90 + 146| = 106 more: -279, snapped to -300
  settle(list);
  frames();
  EXPECT_EQ(list->drawy, -300);
  // At exactly -300 cell 3 lies on the edge and does not count, so cell 4 is selected. If the
  // flick ended a fraction to the right of that, cell 3 would start just inside the strip and be
  // chosen instead, which is why the resting offset is compared exactly.
  EXPECT_EQ(list->itemindex, 4);
}

// --- images ---

struct SpriteCase {
  // A scale of 0 stretches the image over the cell. The alignments run 0, 1, 2 for left, centre,
  // right and for top, middle, bottom.
  const char* name;
  double scale;
  int align, align_v;
};

class HorzSpriteTest : public HorzListTest, public ::testing::WithParamInterface<SpriteCase> {};

TEST_P(HorzSpriteTest, TheItemImageIsPlacedInItsCell) {
  const SpriteCase& c = GetParam();
  ui_listbox_horz* list = make_strip(1);
  const int img = 0;
  // The expected positions are computed from the size and origin of the stored image, so the test
  // does not depend on particular dimensions.
  const platform::ImageAsset* a = scene.assets().image(img);
  ASSERT_NE(a, nullptr);
  list->sprites = {img};
  list->uiSpriteIndex = 3;
  list->uiSpriteScale = c.scale;
  list->uiSpriteAlign = c.align;
  list->uiSpriteAlignV = c.align_v;
  list->uiImageBlend = 4235519;
  list->uiAlpha = 0.5;
  frames();
  std::vector<platform::ImageDraw> in_target;
  for (const platform::RecordedCall& r : renderer.calls)
    if (const auto* i = std::get_if<platform::ImageDraw>(&r.call);
        i && r.target == list->CurSurface)
      in_target.push_back(*i);
  ASSERT_EQ(in_target.size(), 1u);
  const platform::ImageDraw& d = in_target[0];
  const double iw = a->width, ih = a->height;
  EXPECT_EQ(d.frame, 3);
  EXPECT_EQ(d.tint, 4235519);
  EXPECT_EQ(d.alpha, 0.5);
  // When stretching, each axis gets its own scale to fill 100 by 150. The draw position is moved
  // by the scaled origin so that the image's corner, not its origin, lands on the cell's corner.
  // Alignment has no meaning here, and the strip resets both settings to 0.
  if (c.scale == 0) {
    EXPECT_DOUBLE_EQ(d.xscale * iw, 100);
    EXPECT_DOUBLE_EQ(d.yscale * ih, strip_h);
    EXPECT_EQ(d.x, 100 + a->origin_x * d.xscale);
    EXPECT_EQ(d.y, a->origin_y * d.yscale);
    EXPECT_EQ(list->uiSpriteAlign, 0);
    EXPECT_EQ(list->uiSpriteAlignV, 0);
  } else {
    const double sw = iw * c.scale, sh = ih * c.scale;
    // Left and top keep a distance of 5, while right and bottom are flush with the cell. Centring
    // drops the fraction toward zero, which also matters for an image larger than the cell: -13.5
    // becomes -13, not -14.
    const double ex = c.align == 0 ? 5 : c.align == 1 ? std::trunc((100 - sw) / 2) : 100 - sw;
    const double ey = c.align_v == 0   ? 5
                      : c.align_v == 1 ? std::trunc((strip_h - sh) / 2)
                                       : strip_h - sh;
    EXPECT_EQ(d.x, 100 + ex);
    EXPECT_EQ(d.y, ey);
    EXPECT_EQ(d.xscale, c.scale);
    EXPECT_EQ(d.yscale, c.scale);
  }
}

INSTANTIATE_TEST_SUITE_P(Sprites, HorzSpriteTest,
                         ::testing::Values(SpriteCase{"TopLeft", 1, 0, 0},
                                           SpriteCase{"CentreMiddle", 1, 1, 1},
                                           SpriteCase{"RightBottomDoubled", 2, 2, 2},
                                           SpriteCase{"StretchedOverTheCell", 0, 2, 2}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(HorzListTest, AnItemWithoutAnExistingImageShowsNone) {
  ui_listbox_horz* list = make_strip(3);
  // Item 0 names an image that does not exist and items 1 and 2 have no entry, so both ways of
  // lacking an image are covered.
  list->sprites = {9999};
  frames();
  for (const platform::RecordedCall& r : renderer.calls)
    EXPECT_FALSE(std::holds_alternative<platform::ImageDraw>(r.call) &&
                 r.target == list->CurSurface);
}

// --- label and arrows ---

TEST_F(HorzListTest, LabelAboveAndArrowsThatPointWhereMoreCellsAre) {
  ui_listbox_horz* list = make_strip(30);
  list->uiTextLabel = "Friends";
  list->uiBorderColor = 4235519;
  frames();
  bool label = false;
  // The label and the arrows are drawn straight to the window, not into the target, so they are
  // looked for under -1.
  for (const platform::TextDraw& t : texts_in(-1))
    if (t.text == "Friends") {
      label = true;
      EXPECT_EQ(t.x, list_x + 300);
      // The label's text box ends 2 pixels below the strip's top edge: it starts at 100 - 20 + 2 =
      // 82.
      EXPECT_EQ(t.y, list_y - text_h + 2);
      EXPECT_EQ(t.colours[0], 4235519);
    }
  EXPECT_TRUE(label);

  // An arrow is recognised by its image and frame in the window. The calls are read afresh each
  // time, so they must be forgotten before a new frame is examined.
  const auto arrows = [&] {
    std::vector<platform::ImageDraw> out;
    for (const platform::RecordedCall& r : renderer.calls)
      if (const auto* i = std::get_if<platform::ImageDraw>(&r.call);
          i && r.target == -1 && i->image == 0 && i->frame == 3)
        out.push_back(*i);
    return out;
  };
  std::vector<platform::ImageDraw> a = arrows();
  ASSERT_EQ(a.size(), 1u);  // at the start: more to the right only
  EXPECT_EQ(a[0].angle, 0);
  EXPECT_EQ(a[0].x, list_x + list_w - 30);
  EXPECT_EQ(a[0].y, list_y + strip_h - 52);
  EXPECT_EQ(a[0].tint, 4210752);

  list->drawy = -500;
  renderer.forget();
  frames();
  a = arrows();
  // Away from both ends there are two arrows, the left one drawn first. It is the same picture
  // turned by 180 degrees, anchored 20 above the bottom edge where the right one has 52.
  ASSERT_EQ(a.size(), 2u);
  EXPECT_EQ(a[0].angle, 180);
  EXPECT_EQ(a[0].x, list_x + 30);
  EXPECT_EQ(a[0].y, list_y + strip_h - 20);

  // The offset is still -500, with cells hidden on both sides, so it is being disabled alone that
  // removes the arrows.
  list->uiEnabled = 0;
  renderer.forget();
  frames();
  EXPECT_TRUE(arrows().empty());
}

// --- the off-screen target ---

TEST_F(HorzListTest, TheTargetIsMadeOnceRecreatedWhenLostAndFreedAtTheScreensEnd) {
  scene.add_screen({"first", nullptr, nullptr});
  scene.add_screen({"second", nullptr, nullptr});
  scene.start("first");
  ui_listbox_horz* list = make_strip(10);
  // Three frames with a single creation show that the target is kept from one frame to the next.
  frames(3);
  std::vector<platform::TargetCall> made = target_calls("create");
  ASSERT_EQ(made.size(), 1u);
  // Both sides are rounded up to a power of two: 800 becomes 1024 and 150 becomes 256.
  EXPECT_EQ(made[0].a, 1024);  // 600 + 2 * 100 wide
  EXPECT_EQ(made[0].b, 256);   // 150 high
  const int first = list->CurSurface;

  // The target disappears without the strip being told, so the strip has to notice at its next
  // drawing. Forgetting the calls leaves only the re-creation to be counted.
  renderer.lose_target(first);
  renderer.forget();
  frames();
  ASSERT_EQ(target_calls("create").size(), 1u);
  EXPECT_NE(list->CurSurface, first);

  const int second = list->CurSurface;
  scene.goto_screen("second");
  // The frame lets the change of screen take place, which ends the first screen and the strip on
  // it.
  frames();
  const std::vector<platform::TargetCall> freed = target_calls("free");
  // Only the replacement is freed; the lost target no longer exists and must not be released a
  // second time.
  ASSERT_EQ(freed.size(), 1u);
  EXPECT_EQ(freed[0].id, second);
  EXPECT_FALSE(renderer.target_exists(second));
}

TEST_F(HorzListTest, TheTargetIsFreedWhenTheStripIsDestroyed) {
  ui_listbox_horz* list = make_strip(10);
  frames();
  const int target = list->CurSurface;
  ASSERT_TRUE(renderer.target_exists(target));
  scene.destroy(list);
  // No frame is run in between: the target is released as part of the destruction itself.
  EXPECT_FALSE(renderer.target_exists(target));
}

// --- memo and odd settings ---

TEST_F(HorzListTest, MemoTurnsATextIntoCells) {
  ui_listbox_horz* list = make_strip(3);
  list->uiMemo = "one#two#three";
  frames();
  // The text replaces the three cells that were there. It is split at each #, and each piece, the
  // last included, gets a trailing space.
  EXPECT_EQ(list->items, (std::vector<std::string>{"one ", "two ", "three "}));
  // The text is used up by the conversion, so later frames leave the items alone.
  EXPECT_TRUE(list->uiMemo.empty());
}

TEST_F(HorzListTest, ACellWidthOfZeroFallsBackToTheDefault) {
  ui_listbox_horz* list = make_strip(10);
  list->uiItemWidth = 0;
  // Snapping depends on the cell width as well, so it is switched on to show that it uses the
  // fallback of 100 too: -130 comes to rest at -100.
  list->uiSnapLeft = 1;
  frames();
  EXPECT_EQ(list->itemspos.back(), 1000);
  list->drawy = -100;
  hdrag(300, -30, 500);
  settle(list);
  EXPECT_EQ(list->drawy, -100);
}

}  // namespace
}  // namespace ui::testing
