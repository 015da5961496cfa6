#include "ui/lists/ui_checkbox.h"

#include <gtest/gtest.h>

#include <vector>

#include "platform/assets/asset_store.h"
#include "platform/audio/audio.h"
#include "platform/render/recording_renderer.h"
#include "platform/scene/scene.h"
#include "tests/ui/shared_assets.h"

namespace ui {
namespace {

// Stands in for the owner: remembers each notification with the box's state at that moment.
class CheckboxReceiver : public platform::Instance {
 public:
  using Base = platform::Instance;
  static constexpr std::string_view kind_name = "checkbox_test_receiver";
  struct Heard {
    int event;
    InstanceId other;
    int checked;
  };
  std::vector<Heard> heard;
  void on_user(int n, InstanceId other) override {
    const auto* box = scene().find_as<ui_checkbox>(other);
    heard.push_back({n, other, box ? box->checked : -1});
  }
};

constexpr int kClickSound = 3;

class CheckboxTest : public ::testing::Test {
 protected:
  CheckboxTest() {
    scene.set_audio(&audio);
    receiver = scene.create<CheckboxReceiver>(0, 0);
  }

  // A check box at (100, 200), 200 by 40 (font: 10 px a character, 20 px a line).
  ui_checkbox* make_box() {
    ui_checkbox* b = scene.create<ui_checkbox>(100, 200);
    b->uiSetWidth = 200;
    b->uiSetHeight = 40;
    b->uiEventObject = platform::kind_of<CheckboxReceiver>();
    b->uiClickSound = kClickSound;
    scene.frame();  // applies the size
    return b;
  }

  void press(double px, double py) {
    scene.input().press_pointer(px, py);
    scene.frame();
    scene.input().release_pointer(px, py);
    scene.frame();
  }

  // The boxes drawn with the check box's own image (the kind's unless it was given another).
  std::vector<platform::ImageDraw> boxes_drawn(int image = kind_image()) {
    std::vector<platform::ImageDraw> out;
    for (const platform::ImageDraw& d : renderer.images())
      if (d.image == image) out.push_back(d);
    return out;
  }
  static int kind_image() { return shared_assets().image_number("sp_ui_checkbox"); }

  platform::FixedWidthMetrics metrics{10, 20};
  platform::RecordingRenderer renderer{shared_assets(), metrics};
  platform::RecordingAudio audio;
  platform::Scene scene{renderer};
  CheckboxReceiver* receiver = nullptr;
};

TEST_F(CheckboxTest, EachPressFlipsAndNotifiesWithEventZeroAtOnce) {
  ui_checkbox* b = make_box();
  b->uiEventNum = 7;  // the check box ignores it

  scene.input().press_pointer(150, 220);
  scene.frame();
  EXPECT_EQ(b->checked, 1);
  ASSERT_EQ(receiver->heard.size(), 1u);  // no delay: in the frame of the press
  EXPECT_EQ(receiver->heard[0].event, 0);
  EXPECT_EQ(receiver->heard[0].other, b->id);
  EXPECT_EQ(receiver->heard[0].checked, 1);
  ASSERT_EQ(audio.played.size(), 1u);
  EXPECT_EQ(audio.played[0].sound, kClickSound);
  EXPECT_EQ(b->uiEventNum, 7);
  scene.input().release_pointer(150, 220);
  scene.frame();

  press(150, 220);
  EXPECT_EQ(b->checked, 0);
  ASSERT_EQ(receiver->heard.size(), 2u);
  EXPECT_EQ(receiver->heard[1].checked, 0);
  EXPECT_EQ(audio.played.size(), 2u);
}

TEST_F(CheckboxTest, ChangesByCodeAndPressesOutsideSendNothing) {
  ui_checkbox* b = make_box();
  b->checked = 1;
  scene.frame();
  press(50, 220);  // left of the box
  EXPECT_EQ(b->checked, 1);
  EXPECT_TRUE(receiver->heard.empty());
  EXPECT_TRUE(audio.played.empty());
}

TEST_F(CheckboxTest, WithoutATargetItStillFlipsAndClicks) {
  ui_checkbox* b = make_box();
  b->uiEventObject = platform::noone;
  press(150, 220);
  EXPECT_EQ(b->checked, 1);
  EXPECT_TRUE(receiver->heard.empty());
  EXPECT_EQ(audio.played.size(), 1u);
}

TEST_F(CheckboxTest, AnUnresponsiveBoxIgnoresPresses) {
  struct Case {
    const char* what;
    void (*make_unresponsive)(ui_checkbox&);
  };
  const Case cases[] = {
      {"disabled", [](ui_checkbox& b) { b.uiEnabled = 0; }},
      {"hidden", [](ui_checkbox& b) { b.uiVisible = 0; }},
      {"pointer off", [](ui_checkbox& b) { b.uiMouseHandle = 0; }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    ui_checkbox* b = make_box();
    c.make_unresponsive(*b);
    press(150, 220);
    EXPECT_EQ(b->checked, 0);
    EXPECT_TRUE(receiver->heard.empty());
    scene.destroy(b);
    scene.frame();
  }
}

TEST_F(CheckboxTest, DrawsTheFrameOfItsStateAtTheRightEdge) {
  ui_checkbox* b = make_box();
  renderer.forget();
  scene.frame();
  auto drawn = boxes_drawn();
  ASSERT_EQ(drawn.size(), 1u);
  EXPECT_EQ(drawn[0].frame, 1);
  EXPECT_DOUBLE_EQ(drawn[0].x, 100 + 200 - 30);
  EXPECT_DOUBLE_EQ(drawn[0].y, 200 + (40 - 28) / 2);

  b->checked = 1;
  renderer.forget();
  scene.frame();
  drawn = boxes_drawn();
  ASSERT_EQ(drawn.size(), 1u);
  EXPECT_EQ(drawn[0].frame, 2);
}

TEST_F(CheckboxTest, DrawsItsBoxWithTheImageItWasGiven) {
  ui_checkbox* b = make_box();
  const int given = shared_assets().image_number("sp_ui_combobox");  // the same frames
  ASSERT_NE(given, kind_image());
  b->image = given;
  b->checked = 1;
  renderer.forget();
  scene.frame();
  EXPECT_TRUE(boxes_drawn(kind_image()).empty());
  EXPECT_TRUE(boxes_drawn(0).empty());
  const auto drawn = boxes_drawn(given);
  ASSERT_EQ(drawn.size(), 1u);
  EXPECT_EQ(drawn[0].frame, 2);
}

TEST_F(CheckboxTest, NoBackgroundUnlessAskedFor) {
  ui_checkbox* b = make_box();
  renderer.forget();
  scene.frame();
  EXPECT_TRUE(renderer.shapes().empty());
  b->uiDrawBackColor = 1;
  b->uiBackColor = 4235519;
  renderer.forget();
  scene.frame();
  ASSERT_EQ(renderer.shapes().size(), 1u);
  const platform::ShapeDraw s = renderer.shapes()[0];
  EXPECT_EQ(s.kind, platform::ShapeKind::round_rectangle);
  EXPECT_EQ(s.colours[0], 4235519);
  EXPECT_DOUBLE_EQ(s.x1, 100);
  EXPECT_DOUBLE_EQ(s.x2, 300);
}

TEST_F(CheckboxTest, LabelIsCutToLeaveRoomForTheBoxAndPlacedByAlignment) {
  struct Case {
    int align;
    double anchor_x;  // where the text is drawn
    platform::HAlign halign;
  };
  // Width 200 leaves 160 for the text; 5 pixels right of the anchor.
  const Case cases[] = {
      {0, 100 + 5 + 5, platform::HAlign::left},
      {1, 100 + 80 + 5, platform::HAlign::center},
      {2, 100 + 160 + 5, platform::HAlign::right},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.align);
    ui_checkbox* b = make_box();
    b->uiAlign = c.align;
    b->uiTextColor = 12632256;
    b->uiTextValue = "A caption far too long for the box";  // 34 characters
    renderer.forget();
    scene.frame();
    const auto texts = renderer.texts();
    ASSERT_EQ(texts.size(), 1u);
    // The text plus one "X" must fit in 160 pixels: 15 characters.
    EXPECT_EQ(texts[0].text, "A caption far t");
    EXPECT_DOUBLE_EQ(texts[0].x, c.anchor_x);
    EXPECT_DOUBLE_EQ(texts[0].y, 200 + (40 - 20) / 2);
    EXPECT_EQ(texts[0].halign, c.halign);
    EXPECT_EQ(texts[0].colours[0], 12632256);
    scene.destroy(b);
    scene.frame();
  }
}

TEST_F(CheckboxTest, ALabelCutToNothingKeepsThreeCharactersAsTheComboDoes) {
  ui_checkbox* b = make_box();
  b->uiSetWidth = 60;  // 20 pixels for the text: not even one character and an "X"
  b->uiTextValue = "Remember me";
  scene.frame();
  renderer.forget();
  scene.frame();
  const auto texts = renderer.texts();
  ASSERT_EQ(texts.size(), 1u);
  EXPECT_EQ(texts[0].text, "Rem");
}

}  // namespace
}  // namespace ui
