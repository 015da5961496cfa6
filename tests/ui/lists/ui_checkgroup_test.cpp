#include "ui/lists/ui_checkgroup.h"

#include <gtest/gtest.h>

#include <vector>

#include "platform/assets/asset_store.h"
#include "platform/audio/audio.h"
#include "platform/device/colour.h"
#include "platform/render/recording_renderer.h"
#include "platform/scene/scene.h"
#include "tests/ui/shared_assets.h"

namespace ui {
namespace {

using namespace platform::colours;

// Stands in for the owner: remembers each notification with the group's state at that moment.
class CheckgroupReceiver : public platform::Instance {
 public:
  using Base = platform::Instance;
  static constexpr std::string_view kind_name = "checkgroup_test_receiver";
  struct Heard {
    int event;
    InstanceId other;
    int itemindex;
    std::vector<int> itemschecked;
  };
  std::vector<Heard> heard;
  void on_user(int n, InstanceId other) override {
    const auto* g = scene().find_as<ui_checkgroup>(other);
    heard.push_back({n, other, g ? g->itemindex : -99, g ? g->itemschecked : std::vector<int>{}});
  }
};

constexpr double gx = 100, gy = 300, gw = 200, gh = 100;

class CheckgroupTest : public ::testing::Test {
 protected:
  CheckgroupTest() {
    scene.set_audio(&audio);
    receiver = scene.create<CheckgroupReceiver>(0, 0);
  }

  // A group of four rows at (100, 300), 200 by 100: rows of 25 pixels.
  ui_checkgroup* make_group(bool multi = false) {
    ui_checkgroup* g = scene.create<ui_checkgroup>(gx, gy);
    g->uiSetWidth = gw;
    g->uiSetHeight = gh;
    g->items = {"alpha", "beta", "gamma", "delta"};
    g->uiMultiSelect = multi ? 1 : 0;
    g->uiEventObject = platform::kind_of<CheckgroupReceiver>();
    g->uiClickSound = 2;
    scene.frame();
    return g;
  }

  void press_at(double window_y) {
    scene.input().press_pointer(gx + 50, gy + window_y);
    scene.frame();
    scene.input().release_pointer(gx + 50, gy + window_y);
    scene.frame();
  }

  // The frame drawn for each row's box, top to bottom.
  std::vector<int> box_frames() {
    renderer.forget();
    scene.frame();
    std::vector<int> out;
    for (const platform::ImageDraw& d : renderer.images())
      if (d.image == kind_image()) out.push_back(d.frame);
    return out;
  }
  static int kind_image() { return shared_assets().image_number("sp_ui_checkgroup"); }

  platform::FixedWidthMetrics metrics{10, 20};
  platform::RecordingRenderer renderer{shared_assets(), metrics};
  platform::RecordingAudio audio;
  platform::Scene scene{renderer};
  CheckgroupReceiver* receiver = nullptr;
};

TEST_F(CheckgroupTest, PressSelectsTheRowUnderThePointer) {
  struct Case {
    double window_y;
    int row;
  };
  const Case cases[] = {{0, 0}, {24, 0}, {25, 1}, {60, 2}, {99, 3}};
  ui_checkgroup* g = make_group();
  EXPECT_DOUBLE_EQ(g->lineheight, 25);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.window_y);
    press_at(c.window_y);
    EXPECT_EQ(g->itemindex, c.row);
    EXPECT_EQ(receiver->heard.back().itemindex, c.row);
  }
}

TEST_F(CheckgroupTest, SingleSelectChecksOnlyThePressedRowAndNotifiesEveryPress) {
  ui_checkgroup* g = make_group();
  g->uiEventNum = 5;
  EXPECT_EQ(box_frames(), (std::vector<int>{1, 1, 1, 1}));  // none before the first press

  press_at(30);
  EXPECT_EQ(box_frames(), (std::vector<int>{1, 2, 1, 1}));
  press_at(30);  // pressing the checked row again leaves it checked
  EXPECT_EQ(g->itemindex, 1);
  EXPECT_EQ(box_frames(), (std::vector<int>{1, 2, 1, 1}));
  press_at(80);
  EXPECT_EQ(box_frames(), (std::vector<int>{1, 1, 1, 2}));

  ASSERT_EQ(receiver->heard.size(), 3u);
  for (const auto& h : receiver->heard) {
    EXPECT_EQ(h.event, 5);
    EXPECT_EQ(h.other, g->id);
  }
  EXPECT_EQ(audio.played.size(), 3u);
}

TEST_F(CheckgroupTest, MultiSelectTogglesRowsOneByOne) {
  ui_checkgroup* g = make_group(true);
  press_at(60);  // row 2: the list grows to reach it
  EXPECT_EQ(g->itemschecked, (std::vector<int>{0, 0, 1}));
  EXPECT_EQ(receiver->heard.back().itemschecked, (std::vector<int>{0, 0, 1}));
  press_at(10);
  EXPECT_EQ(box_frames(), (std::vector<int>{2, 1, 2, 1}));  // row 3 was never toggled
  press_at(60);
  EXPECT_EQ(g->itemschecked, (std::vector<int>{1, 0, 0}));
  EXPECT_EQ(box_frames(), (std::vector<int>{2, 1, 1, 1}));
  EXPECT_EQ(receiver->heard.size(), 3u);
}

TEST_F(CheckgroupTest, NegativeEventNumberSendsNothingButStillClicks) {
  ui_checkgroup* g = make_group();
  g->uiEventNum = -1;
  press_at(10);
  EXPECT_EQ(g->itemindex, 0);
  EXPECT_TRUE(receiver->heard.empty());
  EXPECT_EQ(audio.played.size(), 1u);
}

TEST_F(CheckgroupTest, RowsAreSeparatedAndTheirTextsAndBoxesPlaced) {
  ui_checkgroup* g = make_group();
  g->items[0] = "a caption far too long";
  renderer.forget();
  scene.frame();

  std::vector<platform::ShapeDraw> lines;
  for (const platform::ShapeDraw& s : renderer.shapes())
    if (s.kind == platform::ShapeKind::line) lines.push_back(s);
  ASSERT_EQ(lines.size(), 3u);  // none after the last row
  for (int i = 0; i < 3; ++i) {
    EXPECT_DOUBLE_EQ(lines[i].y1, gy + 25 * (i + 1));
    EXPECT_DOUBLE_EQ(lines[i].x1, gx);
    EXPECT_DOUBLE_EQ(lines[i].x2, gx + gw);
    EXPECT_EQ(lines[i].colours[0], kGrey);
  }

  const auto texts = renderer.texts();
  ASSERT_EQ(texts.size(), 4u);
  EXPECT_EQ(texts[0].text, "a caption far t");  // plus "X" fits w - 40 = 160
  EXPECT_DOUBLE_EQ(texts[0].x, gx + 5);         // the anchor itself
  EXPECT_DOUBLE_EQ(texts[1].y, gy + 25 + 2);    // (25 - 20) div 2

  const auto images = renderer.images();
  ASSERT_EQ(images.size(), 4u);
  EXPECT_DOUBLE_EQ(images[2].x, gx + gw - 40);
  EXPECT_DOUBLE_EQ(images[2].y, gy + 50 - 1);  // (25 - 28) div 2 truncates toward zero
}

TEST_F(CheckgroupTest, DrawsItsBoxesWithTheImageItWasGivenAndCutsAsTheComboDoes) {
  ui_checkgroup* g = make_group();
  const int given = shared_assets().image_number("sp_ui_combobox");  // the same frames
  g->image = given;
  g->uiSetWidth = 60;  // 20 pixels for the texts
  renderer.forget();
  scene.frame();
  std::vector<int> images;
  for (const platform::ImageDraw& d : renderer.images()) images.push_back(d.image);
  EXPECT_EQ(images, std::vector<int>(4, given));
  std::vector<std::string> texts;
  for (const platform::TextDraw& t : renderer.texts()) texts.push_back(t.text);
  EXPECT_EQ(texts, (std::vector<std::string>{"alp", "bet", "gam", "del"}));
}

TEST_F(CheckgroupTest, TitleBandSitsDirectlyAboveTheGroup) {
  ui_checkgroup* g = make_group();
  g->uiTextLabel = "Options";
  g->uiBorderColor = 4235519;
  g->uiDrawBackColor = 0;
  renderer.forget();
  scene.frame();
  std::vector<platform::ShapeDraw> rects;
  for (const platform::ShapeDraw& s : renderer.shapes())
    if (s.kind == platform::ShapeKind::round_rectangle) rects.push_back(s);
  ASSERT_EQ(rects.size(), 1u);
  EXPECT_DOUBLE_EQ(rects[0].y1, gy - 25);  // label height 20, plus 5
  EXPECT_DOUBLE_EQ(rects[0].y2, gy);
  EXPECT_EQ(rects[0].colours[0], kGrey);
  const auto texts = renderer.texts();
  ASSERT_FALSE(texts.empty());
  EXPECT_EQ(texts[0].text, "Options");
  EXPECT_DOUBLE_EQ(texts[0].x, gx + gw / 2);
  EXPECT_DOUBLE_EQ(texts[0].y, gy - 25 + 2);
  EXPECT_EQ(texts[0].halign, platform::HAlign::center);
  EXPECT_EQ(texts[0].colours[0], 4235519);
}

TEST_F(CheckgroupTest, AnEmptyGroupDrawsNoRowsAndSelectsNothing) {
  ui_checkgroup* g = make_group(true);
  g->items.clear();
  EXPECT_TRUE(box_frames().empty());
  press_at(10);
  EXPECT_EQ(g->itemindex, -1);
  EXPECT_EQ(g->itemschecked, (std::vector<int>{0}));
  ASSERT_EQ(receiver->heard.size(), 1u);
}

TEST_F(CheckgroupTest, RowsSqueezedToNothingSelectTheLastRow) {
  ui_checkgroup* g = make_group();
  g->uiSetHeight = 3;  // four rows in 3 pixels
  scene.frame();
  EXPECT_DOUBLE_EQ(g->lineheight, 0);
  press_at(1);
  EXPECT_EQ(g->itemindex, 3);
}

}  // namespace
}  // namespace ui
