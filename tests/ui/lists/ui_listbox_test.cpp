// The plain list box: taps that notify at once (header band included), the combo link, the
// scroll limit and which rows are drawn, the header band and label, the five-argument row
// renderer, and the scrolling shared with the extended list box.
#include "ui/lists/ui_listbox.h"

#include <gtest/gtest.h>

#include "list_fixture.h"
#include "platform/audio/audio.h"

namespace ui::testing {
namespace {

struct PlainNotice {
  int event = -1;
  platform::InstanceId other = platform::noone;
  int itemindex = -99;
  long long frame = -1;
};

std::vector<PlainNotice>& plain_notices() {
  static std::vector<PlainNotice> all;
  return all;
}

class PlainReceiver : public platform::Instance {
 public:
  using Base = platform::Instance;
  static constexpr std::string_view kind_name = "test_plain_list_receiver";
  void on_user(int n, platform::InstanceId other) override {
    const auto* list = scene().find_as<ui_listbox>(other);
    plain_notices().push_back({n, other, list ? list->itemindex : -99, scene().frame_number()});
  }
};

class ListBoxTest : public ListTest {
 protected:
  static constexpr double box_x = 40, box_y = 200, box_w = 300, box_h = 200;

  void SetUp() override {
    ListTest::SetUp();
    plain_notices().clear();
    scene.set_audio(&audio);
  }

  ui_listbox* make_box(int rows, double h = box_h) {
    auto* list = scene.create<ui_listbox>(box_x, box_y);
    list->uiSetWidth = box_w;
    list->uiSetHeight = h;
    list->items.clear();
    for (int i = 0; i < rows; ++i) list->items.push_back("row " + std::to_string(i));
    if (scene.all<PlainReceiver>().empty()) scene.create<PlainReceiver>(0, 0);
    list->uiEventObject = platform::kind_of<PlainReceiver>();
    list->uiControlName = "plain";
    list->uiClickSound = 3;
    return list;
  }

  void tap_box(double window_y) {
    scene.input().press_pointer(box_x + 50, box_y + window_y);
    frames();
    clock.advance(50 * 1000);
    scene.input().release_pointer(box_x + 50, box_y + window_y);
    frames();
  }

  // The row texts drawn in the last frame, in drawing order.
  std::vector<std::string> drawn_rows() const {
    std::vector<std::string> out;
    for (const platform::TextDraw& t : renderer.texts())
      if (t.text.rfind("row ", 0) == 0) out.push_back(t.text);
    return out;
  }

  platform::RecordingAudio audio;
};

TEST_F(ListBoxTest, ATapSelectsTheRowUnderThePressAndNotifiesInTheSameFrame) {
  struct Case {
    int header;
    double window_y;
    int expected;
  };
  const Case cases[] = {{1, 5, 0},     // the header band stands for row 0
                        {1, 30, 0},    // the first row lies under the band's height
                        {1, 80, 2},    // 80 div 25 = 3, less the header
                        {1, 190, 4},   // below the last row: the last row
                        {0, 5, 0},     //
                        {0, 30, 1},    //
                        {0, 124, 4},   // 124 div 25 = 4
                        {0, 199, 4}};  // below the last row
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::Message() << "header " << c.header << " y " << c.window_y);
    plain_notices().clear();
    audio.played.clear();
    ui_listbox* list = make_box(5);
    list->uiDrawHeader = c.header;
    frames();
    const long long release_frame = scene.frame_number() + 1;
    tap_box(c.window_y);
    EXPECT_EQ(list->itemindex, c.expected);
    ASSERT_EQ(plain_notices().size(), 1u);
    EXPECT_EQ(plain_notices()[0].event, 0);
    EXPECT_EQ(plain_notices()[0].other, list->id);
    EXPECT_EQ(plain_notices()[0].itemindex, c.expected);
    EXPECT_EQ(plain_notices()[0].frame, release_frame);  // at once, not a frame later
    ASSERT_EQ(audio.played.size(), 1u);
    EXPECT_EQ(audio.played[0].sound, 3);
    frames(3);
    EXPECT_EQ(plain_notices().size(), 1u);  // nothing follows later
    scene.destroy(list);
    frames();
  }
}

TEST_F(ListBoxTest, ATapAlsoReachesTheLinkedComboAfterTheOwner) {
  ui_listbox* list = make_box(5);
  auto* combo = scene.create<PlainReceiver>(0, 0);
  list->uiEventObject = platform::noone;  // the combo's drop-down notifies nobody else
  list->uiComboID = combo->id;
  frames();
  tap_box(60);
  ASSERT_EQ(plain_notices().size(), 1u);
  EXPECT_EQ(plain_notices()[0].other, list->id);
  EXPECT_EQ(plain_notices()[0].itemindex, 1);
  EXPECT_EQ(audio.played.size(), 1u);
}

TEST_F(ListBoxTest, ATapOnAnEmptyListSelectsNothingAndSendsNothing) {
  ui_listbox* list = make_box(0);
  frames();
  tap_box(60);
  EXPECT_EQ(list->itemindex, -1);
  EXPECT_TRUE(plain_notices().empty());
}

TEST_F(ListBoxTest, HeaderBandCoversTheTopRowAndCarriesTheLabel) {
  ui_listbox* list = make_box(3);
  list->uiTextLabel = "Pick one";
  list->uiBorderBackColor = 0x00AA00;
  list->uiBorderColor = 0x0000BB;
  frames();

  // The rows start one row down, under the band.
  std::vector<double> row_tops;
  for (const platform::TextDraw& t : renderer.texts())
    if (t.text.rfind("row ", 0) == 0) row_tops.push_back(t.y);
  EXPECT_EQ(row_tops,
            (std::vector<double>{box_y + th + 2, box_y + 2 * th + 2, box_y + 3 * th + 2}));

  // The band: filled, rounded, one row high, drawn after the rows so it covers them.
  const std::vector<platform::ShapeDraw> shapes = renderer.shapes();
  const auto band = std::find_if(shapes.begin(), shapes.end(), [&](const platform::ShapeDraw& s) {
    return s.kind == platform::ShapeKind::round_rectangle && !s.outline && s.y2 == box_y + th;
  });
  ASSERT_NE(band, shapes.end());
  EXPECT_EQ(band->x1, box_x);
  EXPECT_EQ(band->y1, box_y);
  EXPECT_EQ(band->x2, box_x + box_w);
  EXPECT_EQ(band->colours[0], 0x00AA00);
  EXPECT_EQ(band->radius_x, 15);  // rounded by default
  size_t band_at = 0, last_row_at = 0;
  for (size_t i = 0; i < renderer.calls.size(); ++i) {
    const auto& c = renderer.calls[i].call;
    if (const auto* s = std::get_if<platform::ShapeDraw>(&c);
        s && s->y2 == box_y + th && !s->outline)
      band_at = i;
    if (const auto* t = std::get_if<platform::TextDraw>(&c); t && t->text == "row 2")
      last_row_at = i;
  }
  EXPECT_GT(band_at, last_row_at);

  const std::vector<platform::TextDraw> texts = renderer.texts();
  const auto label = std::find_if(texts.begin(), texts.end(),
                                  [](const platform::TextDraw& t) { return t.text == "Pick one"; });
  ASSERT_NE(label, texts.end());
  EXPECT_EQ(label->x, box_x + box_w / 2);
  EXPECT_EQ(label->y, box_y + 2);
  EXPECT_EQ(label->halign, platform::HAlign::center);
  EXPECT_EQ(label->colours[0], 0x0000BB);

  list->uiDrawHeader = 0;
  renderer.forget();
  frames();
  EXPECT_EQ(renderer.texts()[0].y, box_y + 2);  // without the band, row 0 is at the top
}

TEST_F(ListBoxTest, ScrollLimitLeavesOneEmptyRowAndNoPartialRowsAreDrawn) {
  // Ten rows of 25 in a box 100 high, no header: L = -150, the limit one row further.
  ui_listbox* list = make_box(10, 100);
  list->uiDrawHeader = 0;
  frames();
  EXPECT_EQ(list->noscroll, 0);
  EXPECT_EQ(list->bottomline, -175);
  EXPECT_EQ(drawn_rows(), (std::vector<std::string>{"row 0", "row 1", "row 2", "row 3"}));

  list->drawy = list->bottomline;
  renderer.forget();
  frames();
  EXPECT_EQ(drawn_rows(), (std::vector<std::string>{"row 7", "row 8", "row 9"}));

  list->drawy = -10;  // rows half above the top edge or half below the bottom are left out
  renderer.forget();
  frames();
  EXPECT_EQ(drawn_rows(), (std::vector<std::string>{"row 1", "row 2", "row 3"}));

  // With the header the limit lies two rows further: the band takes one.
  list->uiDrawHeader = 1;
  frames();
  EXPECT_EQ(list->bottomline, -200);
}

TEST_F(ListBoxTest, ShortContentDoesNotScroll) {
  struct Case {
    int header, rows;
    int noscroll;
  };
  // 200 high, rows of 25: eight rows fit, seven beside a band.
  const Case cases[] = {{0, 8, 1}, {0, 9, 0}, {1, 7, 1}, {1, 8, 0}};
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::Message() << "header " << c.header << " rows " << c.rows);
    ui_listbox* list = make_box(c.rows);
    list->uiDrawHeader = c.header;
    frames();
    EXPECT_EQ(list->noscroll, c.noscroll);
    scene.destroy(list);
    frames();
  }
}

TEST_F(ListBoxTest, RendererGetsFiveArgumentsAndItsResultChangesNothing) {
  ui_listbox* list = make_box(4);
  list->uiCustomDrawScript = test_renderer;
  row_height = [](int) { return 100.0; };  // ignored: every row is one line high
  frames();
  ASSERT_EQ(calls.size(), 4u);
  for (int i = 0; i < 4; ++i) {
    SCOPED_TRACE(i);
    EXPECT_EQ(calls[i].row.list, list);
    EXPECT_EQ(calls[i].row.row, i);
    EXPECT_EQ(calls[i].row.x, box_x);
    EXPECT_EQ(calls[i].row.y, box_y + th * (i + 1));  // on the screen, under the header
    EXPECT_EQ(calls[i].row.line_height, th);
  }
  EXPECT_EQ(list->noscroll, 1);
  EXPECT_TRUE(drawn_rows().empty());  // no built-in text besides the renderer's rows
}

TEST_F(ListBoxTest, DefaultsAndKind) {
  auto* list = scene.create<ui_listbox>(0, 0);
  EXPECT_EQ(list->items, (std::vector<std::string>{"Items Not Set"}));
  EXPECT_EQ(list->uiDrawSquare, 0);
  EXPECT_EQ(list->uiDrawHeader, 1);
  // A kind of its own under the base control, not one of the extended list boxes.
  EXPECT_TRUE(scene.all<ui_listbox_ext>().empty());
  EXPECT_EQ(scene.all<ui_defaults>().size(), 1u);
  EXPECT_EQ(scene.find_as<ui_listbox_ext>(list->id), nullptr);
}

TEST_F(ListBoxTest, AQuickDragFlicksAndSendsNothing) {
  ui_listbox* list = make_box(40);
  frames();
  scene.input().press_pointer(box_x + 50, box_y + 150);
  frames();
  scene.input().move_pointer(box_x + 50, box_y + 50);
  frames();
  clock.advance(100 * 1000);
  scene.input().release_pointer(box_x + 50, box_y + 50);
  frames();
  EXPECT_TRUE(plain_notices().empty());
  EXPECT_LT(list->drawy, -100);  // the drag, and the flick's first step after it
  EXPECT_LT(list->flicked, 0);
}

TEST_F(ListBoxTest, APressWhileItSpringsBackFromAFastPullIsNoTap) {
  ui_listbox* list = make_box(40);
  frames();
  scene.input().press_pointer(box_x + 50, box_y + 20);
  frames();
  scene.input().move_pointer(box_x + 50, box_y + 110);  // past a third: the drag ends itself
  frames();
  scene.input().release_pointer(box_x + 50, box_y + 110);
  frames();
  ASSERT_GT(list->drawy, 66) << "flung further past the top";
  tap_box(100);
  frames(40);
  EXPECT_EQ(list->itemindex, -1);
  EXPECT_TRUE(plain_notices().empty());
}

TEST_F(ListBoxTest, MemoRowsAreOneLineOfTheFontHigh) {
  ui_listbox* list = make_box(0);
  list->uiYscale = 2;
  list->uiMemo = "one two#three";
  frames();
  EXPECT_EQ(list->items, (std::vector<std::string>{"one two ", "three "}));
  EXPECT_EQ(list->lineheight, 20 * 2 + 5);
}

}  // namespace
}  // namespace ui::testing
