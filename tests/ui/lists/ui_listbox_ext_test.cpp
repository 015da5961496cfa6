// The extended list box: layout of variable-height rows, taps and their delayed notification,
// scrolling by drag, flick and wheel with the elastic return, the off-screen target's life,
// the built-in rows, hover selection and the memo.
#include "ui/lists/ui_listbox_ext.h"

#include <gtest/gtest.h>

#include <functional>

#include "list_fixture.h"
#include "platform/audio/audio.h"

namespace ui::testing {
namespace {

std::vector<double> bottoms_of(const std::vector<double>& heights) {
  std::vector<double> out;
  double c = 0;
  for (double h : heights) out.push_back(c += h);
  return out;
}

// --- layout and the renderer contract ---

TEST_F(ListTest, RowsInReachAreDrawnWithTheirArgumentsAndRowsBelowCountOneDefaultRow) {
  row_height = [](int) { return 150.0; };
  ui_listbox_ext* list = make_list(10);
  list->maxLineHeight = 237;
  list->itemindex = 3;
  frames();

  const std::vector<RowCall> drawn = calls_in_frame(0);
  ASSERT_EQ(drawn.size(), 5u);  // tops 0 to 600: the window and its bottom edge
  for (int i = 0; i < 5; ++i) {
    SCOPED_TRACE(i);
    const RowDraw& row = drawn[i].row;
    EXPECT_EQ(row.list, list);
    EXPECT_EQ(row.row, i);
    EXPECT_EQ(row.x, 0);
    EXPECT_EQ(row.y, 237 + 150 * i);  // the window starts maxLineHeight down the target
    EXPECT_EQ(row.line_height, th);
    EXPECT_EQ(row.width, list_w - 2);
    EXPECT_EQ(row.item, "row " + std::to_string(i));
    EXPECT_EQ(row.selected, i == 3 ? 1 : 0);
    EXPECT_EQ(drawn[i].alpha, 1);
  }
  EXPECT_EQ(list->itemspos, bottoms_of({150, 150, 150, 150, 150, th, th, th, th, th}));
  EXPECT_EQ(list->bottomline, list_h - (750 + 5 * th));
  EXPECT_EQ(list->noscroll, 0);

  // The rows went into the target, and the window's band of it onto the screen.
  for (const platform::RecordedCall& c : renderer.calls) {
    const auto* s = std::get_if<platform::ShapeDraw>(&c.call);
    if (s && s->colours[0] >= row_colour && s->colours[0] < row_colour + 10) {
      EXPECT_EQ(c.target, list->CurSurface);
    }
  }
  const std::vector<platform::TargetCall> copies = target_calls("draw_part");
  ASSERT_EQ(copies.size(), 1u);
  EXPECT_EQ(copies[0].id, list->CurSurface);
  EXPECT_EQ(copies[0].a, 0);
  EXPECT_EQ(copies[0].b, 237);
  EXPECT_EQ(copies[0].c, list_w);
  EXPECT_EQ(copies[0].d, list_h);
  EXPECT_EQ(copies[0].x, list_x);
  EXPECT_EQ(copies[0].y, list_y);

  // Scrolled to the end, more rows come into reach and the estimate becomes exact.
  list->drawy = list->bottomline;
  frames();
  EXPECT_EQ(list->itemspos.back(), 900 + 4 * th);
}

TEST_F(ListTest, RowsAboveTheTargetAreMeasuredInvisiblyAtTheTop) {
  row_height = [](int) { return 150.0; };
  // Heights that may change every frame are measured every frame.
  routines().row_height_keys[test_renderer] = [this](const ui_defaults&) {
    return static_cast<std::uint64_t>(scene.frame_number());
  };
  ui_listbox_ext* list = make_list(20);
  frames();
  list->drawy = -500;  // the target starts at list coordinate 500 - 128 = 372
  calls.clear();
  frames();
  routines().row_height_keys.erase(test_renderer);

  const std::vector<RowCall> drawn = calls_in_frame(1);
  ASSERT_EQ(drawn.size(), 8u);  // rows 0 to 7: three measured, five drawn
  for (int i = 0; i < 3; ++i) {
    SCOPED_TRACE(i);
    EXPECT_EQ(drawn[i].row.y, 0);
    EXPECT_EQ(drawn[i].alpha, 0);
  }
  for (int i = 3; i < 8; ++i) {
    SCOPED_TRACE(i);
    EXPECT_EQ(drawn[i].row.y, 150 * i - 372);
    EXPECT_EQ(drawn[i].alpha, 1);
  }
  EXPECT_EQ(renderer.alpha(), 1);
}

TEST_F(ListTest, RowsAboveTheWindowKeepTheirHeightsUntilWhatTheyWereMeasuredForChanges) {
  constexpr int other_renderer = 902;
  routines().row_renderers[other_renderer] = routines().row_renderers[test_renderer];
  std::uint64_t key = 1;
  routines().row_height_keys[test_renderer] = [&](const ui_defaults&) { return key; };
  // Rows as high as the default row, so that the content's length is known from the start.
  row_height = [](int) { return th; };
  ui_listbox_ext* list = make_list(1000);
  frames();
  list->drawy = -12500;  // row 500 at the top of the window
  calls.clear();
  frames();
  frames();
  const auto measured = [&](long long frame) {
    int n = 0;
    for (const RowCall& c : calls_in_frame(frame)) n += c.alpha == 0;
    return n;
  };
  // Every row above the target that the first frame did not draw, once.
  const int drawn_at_top = int((list_h + 1) / th) + 1;
  EXPECT_EQ(measured(1), 495 - drawn_at_top);  // the target starts at 12500 - 128
  EXPECT_EQ(measured(2), 0);
  EXPECT_EQ(list->itemspos[499], 12500);

  // A changed item, a changed selection: those rows alone are measured again.
  list->items[10] = "row ten";
  list->itemindex = 20;
  frames();
  ASSERT_EQ(measured(3), 2);
  EXPECT_EQ(calls_in_frame(3)[0].row.row, 10);
  EXPECT_EQ(calls_in_frame(3)[1].row.row, 20);

  // A new width, key or renderer: every row above.
  const auto remeasured = [&](const std::function<void()>& change) {
    change();
    frames();
    return measured(scene.frame_number() - 1);
  };
  EXPECT_EQ(remeasured([&] { list->uiSetWidth = list_w - 10; }), 495);
  EXPECT_EQ(remeasured([&] { key = 2; }), 495);
  EXPECT_EQ(remeasured([&] { list->uiCustomDrawScript = other_renderer; }), 495);
  EXPECT_EQ(remeasured([&] { list->uiCustomDrawScript = test_renderer; }), 495);
  EXPECT_EQ(remeasured([] {}), 0);

  // Heights that changed while kept are taken up once the key says so.
  row_height = [](int) { return th / 5; };
  frames();
  EXPECT_EQ(list->itemspos[400], 401 * th);
  key = 3;
  frames();
  EXPECT_EQ(list->itemspos[400], 401 * th / 5);
  routines().row_height_keys.erase(test_renderer);
  routines().row_renderers.erase(other_renderer);
}

TEST_F(ListTest, RowsOfHeightZeroTakeNoRoomAndAreStillAskedEveryFrame) {
  row_height = [](int i) { return i % 2 ? 0.0 : 50.0; };
  ui_listbox_ext* list = make_list(6);
  frames();
  EXPECT_EQ(list->itemspos, bottoms_of({50, 0, 50, 0, 50, 0}));
  const std::vector<RowCall> drawn = calls_in_frame(0);
  ASSERT_EQ(drawn.size(), 6u);
  EXPECT_EQ(drawn[2].row.y, 128 + 50);  // row 1 took no room
  EXPECT_EQ(drawn[4].row.y, 128 + 100);
  EXPECT_EQ(list->noscroll, 1);

  row_height = [](int) { return 0.0; };
  calls.clear();
  frames();
  EXPECT_EQ(calls.size(), 6u);
  EXPECT_EQ(list->itemspos, std::vector<double>(6, 0));
  EXPECT_EQ(list->bottomline, list_h);
  EXPECT_EQ(list->noscroll, 1);

  // A tap where only hidden rows are selects row 0 when nothing was selected, and notifies.
  tap(100);
  frames();
  EXPECT_EQ(list->itemindex, 0);
  EXPECT_EQ(notices().size(), 1u);
}

TEST_F(ListTest, AMissingRendererNumberFallsBackToTheBuiltInRows) {
  ui_listbox_ext* list = make_list(3);
  list->uiCustomDrawScript = 777;
  frames();
  EXPECT_EQ(list->itemspos, bottoms_of({th, th, th}));
  EXPECT_EQ(renderer.texts().size(), 3u);
}

// --- taps and the notification ---

struct ExtTapCase {
  const char* name;
  double drawy;    // scroll offset before the tap
  double press_y;  // in the window
  double moved;    // from press to release, vertically
  int selected;    // -1: no tap
};

class TapTest : public ListTest, public ::testing::WithParamInterface<ExtTapCase> {};

TEST_P(TapTest, SelectsTheRowUnderThePressAndNotifiesOneFrameLater) {
  const ExtTapCase& c = GetParam();
  row_height = [](int i) { return i % 3 == 1 ? 0.0 : 40.0; };  // rows 1, 4, 7 ... hidden
  ui_listbox_ext* list = make_list(30);
  frames();
  list->drawy = c.drawy;
  tap(c.press_y, c.moved);
  const long long release_frame = scene.frame_number() - 1;
  EXPECT_EQ(list->itemindex, c.selected);
  EXPECT_TRUE(notices().empty());
  if (c.selected >= 0) {
    // The new selection was drawn once before the owner hears of it.
    for (const RowCall& call : calls_in_frame(release_frame))
      EXPECT_EQ(call.row.selected, call.row.row == c.selected ? 1 : 0);
  }
  frames(3);
  if (c.selected < 0) {
    EXPECT_TRUE(notices().empty());
    return;
  }
  ASSERT_EQ(notices().size(), 1u);
  EXPECT_EQ(notices()[0].event, 0);
  EXPECT_EQ(notices()[0].other, list->id);
  EXPECT_EQ(notices()[0].itemindex, c.selected);
  EXPECT_EQ(notices()[0].frame, release_frame + 1);
}

INSTANTIATE_TEST_SUITE_P(Taps, TapTest,
                         ::testing::Values(ExtTapCase{"FirstRow", 0, 10, 0, 0},
                                           ExtTapCase{"HiddenRowIsSkipped", 0, 45, 0, 2},
                                           ExtTapCase{"OnARowsBottomEdgeIsTheNextRow", 0, 80, 0, 3},
                                           ExtTapCase{"FourteenPixelsDownIsATap", 0, 45, 14, 2},
                                           ExtTapCase{"FourteenPixelsUpIsATap", 0, 75, -14, 2},
                                           ExtTapCase{"FifteenPixelsIsADrag", 0, 45, 15, -1},
                                           ExtTapCase{"ScrolledList", -50, 10, 0, 2}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(ListTest, TapPlaysTheClickAndServesTheComboAtOnce) {
  platform::RecordingAudio audio;
  scene.set_audio(&audio);
  ui_listbox_ext* list = make_list(10);
  list->uiClickSound = 0;
  auto* combo = scene.create<Receiver>(0, 0);
  list->uiEventObject = -4;  // only the combo hears it
  list->uiComboID = combo->id;
  frames();
  tap(50);
  ASSERT_EQ(notices().size(), 1u);
  EXPECT_EQ(notices()[0].other, list->id);
  EXPECT_EQ(notices()[0].itemindex, 1);
  EXPECT_EQ(notices()[0].frame, scene.frame_number() - 1);  // in the release frame
  ASSERT_EQ(audio.played.size(), 1u);
  EXPECT_EQ(audio.played[0].sound, 0);
  frames(2);
  EXPECT_EQ(notices().size(), 1u);  // no kind named: the delayed notice goes nowhere
}

TEST_F(ListTest, ASecondTapWithinTheDelayGivesOneNoticeForTheLaterSelection) {
  ui_listbox_ext* list = make_list(10);
  list->uiDelayEvent = 5;
  frames();
  tap(10);
  tap(90);
  const long long second_release = scene.frame_number() - 1;
  frames(10);
  ASSERT_EQ(notices().size(), 1u);
  EXPECT_EQ(notices()[0].itemindex, 2);
  EXPECT_EQ(notices()[0].frame, second_release + 5);
}

TEST_F(ListTest, ATapBelowTheLastRowKeepsTheSelection) {
  ui_listbox_ext* list = make_list(3);
  frames();
  tap(50);  // row 1
  tap(500);
  frames();
  EXPECT_EQ(list->itemindex, 1);
  EXPECT_EQ(notices().size(), 2u);
}

TEST_F(ListTest, APressHeldOnAShortListIsOneTapAtTheRelease) {
  ui_listbox_ext* list = make_list(3);  // 120 px of rows in a 600 px list
  frames();
  scene.input().press_pointer(list_x + 100, list_y + 50);
  frames(5);
  EXPECT_EQ(list->itemindex, -1);
  EXPECT_EQ(list->mouse_move, 1);
  scene.input().release_pointer(list_x + 100, list_y + 50);
  frames(3);
  EXPECT_EQ(list->itemindex, 1);
  EXPECT_EQ(notices().size(), 1u);
}

TEST_F(ListTest, ATapOnAnEmptyListSelectsNothingAndSendsNothing) {
  ui_listbox_ext* list = make_list(0);
  frames();
  tap(50);
  frames(2);
  EXPECT_EQ(list->itemindex, -1);
  EXPECT_TRUE(notices().empty());
}

TEST_F(ListTest, ADisabledListTakesNoTaps) {
  ui_listbox_ext* list = make_list(10);
  list->uiEnabled = 0;
  frames();
  tap(50);
  frames(2);
  EXPECT_EQ(list->itemindex, -1);
  EXPECT_TRUE(notices().empty());
}

// --- scrolling ---

TEST_F(ListTest, ADragMovesTheContentWithThePointer) {
  ui_listbox_ext* list = make_list(50);
  frames();
  scene.input().press_pointer(list_x + 100, list_y + 400);
  frames();
  for (double py : {380.0, 330.0, 300.0}) {
    scene.input().move_pointer(list_x + 100, list_y + py);
    frames();
  }
  EXPECT_EQ(list->drawy, -100);
  EXPECT_EQ(list->mouse_move, 1);
  clock.advance(500000);  // slow: no flick
  scene.input().release_pointer(list_x + 100, list_y + 300);
  frames(3);
  EXPECT_EQ(list->drawy, -100);
  EXPECT_EQ(list->mouse_move, 0);
  EXPECT_EQ(list->itemindex, -1);
  EXPECT_TRUE(notices().empty());
}

struct FlickCase {
  const char* name;
  double moved;  // positive: downward
  int64_t ms;
  double flicked;  // at the release
};

class FlickTest : public ListTest, public ::testing::WithParamInterface<FlickCase> {};

TEST_P(FlickTest, AQuickDragFlicksWithThreeTimesItsDistance) {
  const FlickCase& c = GetParam();
  ui_listbox_ext* list = make_list(50);
  frames();
  list->drawy = -600;
  drag(300, c.moved, c.ms);
  // The release frame's step already moved the content by a tenth of the velocity once.
  EXPECT_DOUBLE_EQ(list->drawy, -600 + c.moved + 0.1 * c.flicked);
  EXPECT_DOUBLE_EQ(list->flicked, std::abs(0.9 * c.flicked) <= 5 ? 0 : 0.9 * c.flicked);
}

INSTANTIATE_TEST_SUITE_P(Flicks, FlickTest,
                         ::testing::Values(FlickCase{"UpwardFast", -100, 100, -250},
                                           FlickCase{"DownwardShort", 20, 150, 40},
                                           FlickCase{"Slow", -100, 160, 0}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(ListTest, AFlickSlowsByATenthEachFrameAndAPressStopsIt) {
  ui_listbox_ext* list = make_list(50);
  frames();
  list->drawy = -600;
  drag(300, -100, 100);
  int moving = 1;  // the release frame moved it already
  double previous = list->drawy;
  while (list->flicked != 0 && moving < 100) {
    frames();
    ++moving;
    previous = list->drawy;
  }
  EXPECT_EQ(moving, 38);
  EXPECT_NEAR(previous, -600 - 100 - 245.44, 0.01);

  drag(300, -100, 100);
  ASSERT_NE(list->flicked, 0);
  scene.input().press_pointer(list_x + 100, list_y + 300);
  frames();
  EXPECT_EQ(list->flicked, 0);
}

TEST_F(ListTest, PullingPastTheTopSpringsBackAtAConstantSpeed) {
  ui_listbox_ext* list = make_list(50);
  frames();
  drag(200, 150, 500);  // slow, so no flick; 150 stays under the limit of 600 div 3
  // The return started in the release frame: 150 div 6 + 2 = 27 pixels a frame.
  EXPECT_EQ(list->drawy, 123);
  std::vector<double> seen;
  for (int i = 0; i < 5; ++i) {
    frames();
    seen.push_back(list->drawy);
  }
  EXPECT_EQ(seen, (std::vector<double>{96, 69, 42, 15, 0}));
  EXPECT_EQ(list->rubberbanding, 0);
}

TEST_F(ListTest, PullingMoreThanAThirdEndsTheDragByItself) {
  ui_listbox_ext* list = make_list(50);
  frames();
  scene.input().press_pointer(list_x + 100, list_y + 100);
  frames();
  clock.advance(200000);  // slow, so the drag's end throws no flick
  scene.input().move_pointer(list_x + 100, list_y + 320);
  frames();
  EXPECT_EQ(list->drawy, 220);
  EXPECT_EQ(list->mouse_move, 0);
  frames();  // still held, but no longer dragging: the return runs
  EXPECT_EQ(list->drawy, 220 - (220 / 6 + 2));
}

TEST_F(ListTest, WheelScrollsATenthAndTheEndSpringsBack) {
  ui_listbox_ext* list = make_list(40, false);  // built-in rows: 25 px each, 1000 in all
  frames();
  ASSERT_EQ(list->bottomline, -400);
  scene.input().move_pointer(list_x + 100, list_y + 300);
  for (int i = 0; i < 6; ++i) {
    scene.input().wheel_down = true;
    frames();
  }
  EXPECT_EQ(list->drawy, -360);
  scene.input().wheel_down = true;
  frames();
  // -420 is past the end: the return takes |-20 div 6| + 2 = 5 pixels a frame.
  EXPECT_EQ(list->drawy, -415);
  frames(3);
  EXPECT_EQ(list->drawy, -400);
  frames();
  EXPECT_EQ(list->drawy, -400);

  // Over the top: 60 div 6 + 2 = 12 pixels a frame back to 0.
  list->drawy = 0;
  scene.input().wheel_up = true;
  frames();
  EXPECT_EQ(list->drawy, 48);
  frames(4);
  EXPECT_EQ(list->drawy, 0);

  // Not over the control: the wheel does nothing.
  scene.input().move_pointer(list_x + 700, list_y + 300);
  scene.input().wheel_down = true;
  frames();
  EXPECT_EQ(list->drawy, 0);
}

TEST_F(ListTest, WheelingPastTheLimitAtTheSpotOfTheLastTapIsNoTap) {
  ui_listbox_ext* list = make_list(40, false);
  frames();
  tap(300);
  frames();
  ASSERT_EQ(notices().size(), 1u);
  for (int i = 0; i < 20; ++i) {
    scene.input().wheel_down = true;
    frames();
  }
  frames(60);
  EXPECT_EQ(notices().size(), 1u);
  EXPECT_EQ(list->drawy, list->bottomline);
}

TEST_F(ListTest, APressThatOnlyStopsTheListOrEndsOffItIsNoTap) {
  struct Case {
    const char* name;
    std::function<void(ui_listbox_ext&)> gesture;
  };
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
  const double x = list_x + 100;
  const Case cases[] = {
      {"a press while it springs back from a fast pull",
       [&](ui_listbox_ext& list) {
         press(x, list_y + 100);
         move(x, list_y + 320);  // past a third of the height: the drag ends by itself
         release(x, list_y + 320);
         ASSERT_GT(list.drawy, 200) << "flung further past a third of the height";
         press(x, list_y + 300);
         release(x, list_y + 300);
       }},
      {"a press during a flick",
       [&](ui_listbox_ext& list) {
         list.drawy = -600;
         drag(300, -100, 100);
         ASSERT_NE(list.flicked, 0);
         press(x, list_y + 300);
         release(x, list_y + 300);
       }},
      {"a press that slides out sideways",
       [&](ui_listbox_ext&) {
         press(x, list_y + 300);
         move(list_x - 30, list_y + 305);
         release(list_x - 30, list_y + 305);
       }},
      {"a press that passes the limit and comes back",
       [&](ui_listbox_ext&) {
         press(x, list_y + 100);
         move(x, list_y + 320);
         move(x, list_y + 105);
         release(x, list_y + 105);
       }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    notices().clear();
    ui_listbox_ext* list = make_list(50);
    frames();
    c.gesture(*list);
    frames(40);
    EXPECT_EQ(list->itemindex, -1);
    EXPECT_TRUE(notices().empty());
    scene.destroy(list);
  }
}

TEST_F(ListTest, ShortContentDoesNotScrollAndShowsNoArrows) {
  ui_listbox_ext* list = make_list(5, false);
  frames();
  EXPECT_EQ(list->noscroll, 1);
  drag(100, -100, 50);
  EXPECT_EQ(list->drawy, 0);
  EXPECT_EQ(list->flicked, 0);
  scene.input().move_pointer(list_x + 100, list_y + 300);
  scene.input().wheel_down = true;
  frames();
  EXPECT_EQ(list->drawy, 0);
  for (const platform::ImageDraw& i : renderer.images()) EXPECT_TRUE(i.frame != 4 && i.frame != 5);

  // A leftover offset past the top still comes back.
  list->drawy = 40;
  frames(5);
  EXPECT_EQ(list->drawy, 0);
}

TEST_F(ListTest, ContentThatShrinksWhileScrolledComesBackToTheTop) {
  ui_listbox_ext* list = make_list(40);
  frames();
  list->drawy = -300;
  frames();
  row_height = [](int) { return 0.0; };  // every row hidden now
  frames(40);
  EXPECT_EQ(list->noscroll, 1);
  EXPECT_EQ(list->drawy, 0);
}

TEST_F(ListTest, MoveToTopAndCreditsRoll) {
  ui_listbox_ext* list = make_list(40, false);
  frames();
  list->drawy = -200;
  list->uiMoveToTop = 1;
  frames();
  EXPECT_EQ(list->drawy, 0);
  EXPECT_EQ(list->uiMoveToTop, 0);

  list->uiCredits = 1;
  frames(10);
  EXPECT_NEAR(list->drawy, -6, 1e-9);
  list->drawy = -399.5;
  frames();
  EXPECT_EQ(list->drawy, 0);  // reached the end: back to the top

  ui_listbox_ext* short_list = make_list(3, false);
  short_list->uiCredits = 1;
  frames(10);
  EXPECT_EQ(short_list->drawy, 0);
}

// --- the off-screen target ---

TEST_F(ListTest, TheTargetIsMadeOnceRecreatedWhenLostAndFreedAtTheScreensEnd) {
  scene.add_screen({"first", nullptr, nullptr});
  scene.add_screen({"second", nullptr, nullptr});
  scene.start("first");
  ui_listbox_ext* list = make_list(10);
  frames(3);
  std::vector<platform::TargetCall> made = target_calls("create");
  ASSERT_EQ(made.size(), 1u);
  EXPECT_EQ(made[0].a, 1024);  // 600 wide
  EXPECT_EQ(made[0].b, 1024);  // 600 + 2 * 128 high
  const int first = list->CurSurface;

  renderer.lose_target(first);
  renderer.forget();
  frames();
  made = target_calls("create");
  ASSERT_EQ(made.size(), 1u);
  EXPECT_NE(list->CurSurface, first);
  const std::vector<platform::TargetCall> copies = target_calls("draw_part");
  ASSERT_EQ(copies.size(), 1u);
  EXPECT_EQ(copies[0].id, list->CurSurface);

  const int second = list->CurSurface;
  scene.goto_screen("second");
  frames();
  const std::vector<platform::TargetCall> freed = target_calls("free");
  ASSERT_EQ(freed.size(), 1u);
  EXPECT_EQ(freed[0].id, second);
  EXPECT_FALSE(renderer.target_exists(second));
}

TEST_F(ListTest, TheTargetIsFreedWhenTheListIsDestroyed) {
  ui_listbox_ext* list = make_list(10);
  list->maxLineHeight = 237;
  frames();
  const int target = list->CurSurface;
  EXPECT_EQ(target_calls("create")[0].b, 2048);  // 600 + 2 * 237 rounds up to 2048
  scene.destroy(list);
  EXPECT_FALSE(renderer.target_exists(target));
}

TEST_F(ListTest, AHiddenOrZoomedOutListDrawsNothing) {
  ui_listbox_ext* list = make_list(10);
  list->uiVisible = 0;
  frames();
  EXPECT_TRUE(calls.empty());
  EXPECT_TRUE(target_calls("create").empty());
  list->uiVisible = 1;
  list->uiZoomFactor = 0.1;
  frames();
  EXPECT_TRUE(calls.empty());
}

// --- the built-in rows and what surrounds them ---

TEST_F(ListTest, BuiltInRowsDrawTextHighlightAndSeparators) {
  ui_listbox_ext* list = make_list(3, false);
  list->items = {"alpha", std::string(100, 'w'), "gamma"};
  list->itemindex = 1;
  list->uiTextColor = 255;
  list->uiShowArrows = 1;
  frames();
  const double m = 128;

  std::vector<platform::TextDraw> rows;
  for (const platform::TextDraw& t : renderer.texts()) rows.push_back(t);
  ASSERT_EQ(rows.size(), 3u);
  EXPECT_EQ(rows[0].text, "alpha");
  EXPECT_EQ(rows[0].x, 5);
  EXPECT_EQ(rows[0].y, m + 2);
  EXPECT_EQ(rows[0].colours[0], 255);
  EXPECT_EQ(rows[1].text, std::string(59, 'w'));  // cut until it and an "X" fit 600 px
  EXPECT_EQ(rows[1].colours[0], list->uiHiliteColor);
  EXPECT_EQ(rows[2].y, m + 2 * th + 2);

  int highlights = 0, lines = 0;
  for (const platform::ShapeDraw& s : renderer.shapes()) {
    if (s.kind == platform::ShapeKind::rectangle && s.colours[0] == 16711680) {
      ++highlights;
      EXPECT_EQ(s.y1, m + th);
      EXPECT_EQ(s.x2, list_w - 1);
      EXPECT_EQ(s.colours[1], 8388608);
      EXPECT_EQ(s.colours[2], 16711680);
      EXPECT_EQ(s.colours[3], 8388608);
    }
    if (s.kind == platform::ShapeKind::line) {
      ++lines;
      EXPECT_NE(s.y1, m + 2 * th);  // none under the selected row
    }
  }
  EXPECT_EQ(highlights, 1);
  EXPECT_EQ(lines, 2);
  int arrows = 0;
  for (const platform::ImageDraw& i : renderer.images())
    if (i.frame == 3 && i.x == list_w - 40) ++arrows;
  EXPECT_EQ(arrows, 3);
}

TEST_F(ListTest, CentredAndRightAlignedRowsAndTheirFonts) {
  for (int align : {1, 2}) {
    renderer.forget();
    ui_listbox_ext* list = make_list(1, false);
    list->uiAlign = align;
    list->uiFont = 7;
    frames();
    const platform::TextDraw t = renderer.texts().at(0);
    EXPECT_EQ(t.x, align == 1 ? 300 : 595);
    EXPECT_EQ(t.font, 7);
    EXPECT_EQ(t.halign, align == 1 ? platform::HAlign::center : platform::HAlign::right);
    scene.destroy(list);
  }
}

TEST_F(ListTest, HeaderFrameLabelAndScrollArrows) {
  ui_listbox_ext* list = make_list(40, false);
  list->uiTextLabel = "My Code Log";
  list->uiBorderColor = 4235519;
  list->uiBorderBackColor = 4235519;
  list->uiBackColor = 0;
  frames();

  std::vector<const platform::RecordedCall*> screen;
  for (const platform::RecordedCall& c : renderer.calls)
    if (c.target == -1) screen.push_back(&c);
  bool header = false, frame = false;
  for (const platform::RecordedCall* c : screen) {
    const auto* s = std::get_if<platform::ShapeDraw>(&c->call);
    if (!s) continue;
    if (s->kind == platform::ShapeKind::rectangle && !s->outline && s->y1 == list_y - th &&
        s->y2 == list_y && s->x2 == list_x + list_w && s->colours[0] == 4235519)
      header = true;
    if (s->kind == platform::ShapeKind::round_rectangle && s->outline && s->y2 == list_y + list_h &&
        s->radius_x == 0)
      frame = true;
  }
  EXPECT_TRUE(header);
  EXPECT_TRUE(frame);
  bool label = false;
  for (const platform::TextDraw& t : renderer.texts())
    if (t.text == "My Code Log") {
      label = true;
      EXPECT_EQ(t.x, list_x + 300);
      EXPECT_EQ(t.y, list_y - th + 2);
      EXPECT_EQ(t.halign, platform::HAlign::center);
      EXPECT_EQ(t.colours[0], 4235519);
    }
  EXPECT_TRUE(label);

  // At the top only the down arrow; in the middle both, pulsing in the scroll colour.
  const auto arrows = [&] {
    std::vector<platform::ImageDraw> out;
    for (const platform::ImageDraw& i : renderer.images())
      if (i.image == 0 && (i.frame == 4 || i.frame == 5)) out.push_back(i);
    return out;
  };
  std::vector<platform::ImageDraw> a = arrows();
  ASSERT_EQ(a.size(), 1u);
  EXPECT_EQ(a[0].frame, 4);
  EXPECT_EQ(a[0].x, list_x + list_w - 40);
  EXPECT_EQ(a[0].y, list_y + list_h - 30);
  EXPECT_EQ(a[0].tint, 4210752);
  list->drawy = -200;
  renderer.forget();
  frames();
  a = arrows();
  ASSERT_EQ(a.size(), 2u);
  EXPECT_EQ(a[0].frame, 5);
  EXPECT_EQ(a[0].y, list_y + 2);
}

// --- hover selection and the memo ---

TEST_F(ListTest, HoverSelectsTheRowUnderAFreePointerWithoutNotifying) {
  ui_listbox_ext* list = make_list(5);
  list->uiHoverSelect = 1;
  frames();
  scene.input().move_pointer(list_x + 100, list_y + 130);
  frames();
  EXPECT_EQ(list->itemindex, 3);
  scene.input().move_pointer(list_x + 100, list_y + 500);  // below the last row
  frames();
  EXPECT_EQ(list->itemindex, 0);
  scene.input().press_pointer(list_x + 100, list_y + 50);
  frames();
  EXPECT_EQ(list->itemindex, 0);  // a button is down
  EXPECT_TRUE(notices().empty());
}

TEST_F(ListTest, MemoReplacesTheRowsWithTheTextWrappedToTheWidth) {
  ui_listbox_ext* list = make_list(3, false);
  frames();
  list->drawy = -10;
  // Set with a new size, before any draw pass applied it: the wrap limit is that width less 3.
  list->uiSetWidth = 103;
  list->uiMemo = "one two three four#five";
  frames();
  EXPECT_EQ(list->items, (std::vector<std::string>{"one two ", "three ", "four ", "five "}));
  EXPECT_TRUE(list->uiMemo.empty());
  EXPECT_EQ(list->drawy, 0);
  EXPECT_EQ(list->itemspos.size(), 4u);
}

}  // namespace
}  // namespace ui::testing
