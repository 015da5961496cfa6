// The combo box: its drop-down opening below the box (above it when there is no room), the
// controls under it going deaf and dim, a choice that fills the box and notifies the owner,
// and the closing by a second press, by a choice a fifth of a second later and by focus moving
// away.
#include "ui/lists/ui_combobox.h"

#include <gtest/gtest.h>

#include <cmath>

#include "list_fixture.h"
#include "platform/audio/audio.h"
#include "platform/device/colour.h"
#include "ui/lists/ui_checkbox.h"
#include "ui/lists/ui_listbox.h"

namespace ui::testing {
namespace {

struct ComboNotice {
  int event = -1;
  platform::InstanceId other = platform::noone;
  int itemindex = -99;
  std::string text;
  long long frame = -1;
};

std::vector<ComboNotice>& combo_notices() {
  static std::vector<ComboNotice> all;
  return all;
}

class ComboReceiver : public platform::Instance {
 public:
  using Base = platform::Instance;
  static constexpr std::string_view kind_name = "test_combo_receiver";
  void on_user(int n, platform::InstanceId other) override {
    const auto* combo = scene().find_as<ui_combobox>(other);
    combo_notices().push_back({n, other, combo ? combo->itemindex : -99,
                               combo ? combo->uiTextValue : "", scene().frame_number()});
  }
};

class ComboTest : public ListTest {
 protected:
  static constexpr double box_w = 300, box_h = 50;

  void SetUp() override {
    ListTest::SetUp();
    combo_notices().clear();
    scene.set_audio(&audio);
    scene.create<ComboReceiver>(0, 0);
  }

  ui_combobox* make_combo(double x, double y,
                          std::vector<std::string> items = {"red", "green", "blue"}) {
    auto* c = scene.create<ui_combobox>(x, y);
    c->uiSetWidth = box_w;
    c->uiSetHeight = box_h;
    c->items = std::move(items);
    c->uiEventObject = platform::kind_of<ComboReceiver>();
    c->uiControlName = "colour";
    c->uiClickSound = 4;
    frames();  // the requested size takes effect
    return c;
  }

  void press(double px, double py) {
    scene.input().press_pointer(px, py);
    frames();
  }
  void click(double px, double py) {
    press(px, py);
    scene.input().release_pointer(px, py);
    frames();
  }
  ui_listbox* dropdown(const ui_combobox* c) { return scene.find_as<ui_listbox>(c->lookupid); }

  // The arrow frame the box drew last.
  int arrow_frame() const {
    int frame = -1;
    for (const platform::ImageDraw& d : renderer.images())
      if (d.frame == 4 || d.frame == 5) frame = d.frame;
    return frame;
  }

  platform::RecordingAudio audio;
};

TEST_F(ComboTest, APressOpensTheDropDownJustBelowTheBoxInFrontOfEverything) {
  ui_combobox* c = make_combo(100, 300);
  press(150, 320);
  ui_listbox* list = dropdown(c);
  ASSERT_NE(list, nullptr);
  EXPECT_EQ(list->x, 110);
  EXPECT_EQ(list->y, 300 + box_h + 1);
  EXPECT_EQ(list->width(), box_w);
  EXPECT_EQ(list->height(), 3 * th);  // exactly its rows
  EXPECT_EQ(list->depth, -10000);
  EXPECT_EQ(list->items, c->items);
  EXPECT_EQ(list->uiComboID, c->id);
  EXPECT_EQ(list->uiEventObject, platform::noone);  // its taps reach only the box
  EXPECT_EQ(list->uiDrawHeader, 0);
  EXPECT_EQ(list->uiScrollArrows, 0);
  EXPECT_GT(list->uiAlpha, 0);  // fading in
  EXPECT_LT(list->uiAlpha, 1);
  EXPECT_EQ(list->inForm, 1);
  EXPECT_EQ(c->cy2, c->cy1 + 3 * th);
  EXPECT_EQ(c->uiDrawArrowUp, 0);
  EXPECT_EQ(arrow_frame(), 4);
  frames(15);
  EXPECT_EQ(list->uiAlpha, 1);
  EXPECT_EQ(dropdown(c), list);  // stays open by itself
}

TEST_F(ComboTest, WithoutRoomBelowItOpensAboveAndKeepsOpeningAbove) {
  struct Case {
    double y;
    bool upward;
  };
  // Three rows of 25 below a box 50 high end at y + 51 + 75.
  const Case cases[] = {{1154, false}, {1155, true}, {1200, true}};
  for (const Case& k : cases) {
    SCOPED_TRACE(k.y);
    ui_combobox* c = make_combo(100, k.y);
    press(150, k.y + 10);
    ui_listbox* list = dropdown(c);
    ASSERT_NE(list, nullptr);
    EXPECT_EQ(c->uiDrawArrowUp, k.upward ? 1 : 0);
    if (k.upward) {
      EXPECT_EQ(list->y, k.y - 3 * th - 2);
      EXPECT_EQ(list->y + list->height(), k.y - 2);  // ends 2 pixels above the box
    } else {
      EXPECT_EQ(list->y + list->height(), 1280);
    }
    scene.destroy(c);
    frames();
  }

  // Once it had to open upward, it does so wherever the box is later.
  ui_combobox* c = make_combo(100, 1200);
  click(150, 1210);
  click(150, 1210);  // a second press closes it
  frames();
  ASSERT_EQ(dropdown(c), nullptr);
  c->y = 300;
  frames();
  EXPECT_EQ(arrow_frame(), 5);
  press(150, 310);
  ASSERT_NE(dropdown(c), nullptr);
  EXPECT_EQ(dropdown(c)->y, 300 - 3 * th - 2);
}

TEST_F(ComboTest, AChoiceFillsTheBoxNotifiesAndClosesAFifthOfASecondLater) {
  ui_combobox* c = make_combo(100, 300);
  click(150, 320);
  const ui_listbox* list = dropdown(c);
  ASSERT_NE(list, nullptr);
  const platform::InstanceId list_id = list->id;
  audio.played.clear();

  click(200, list->y + 1.5 * th);  // row 1
  const long long chosen_at = scene.frame_number() - 1;
  EXPECT_EQ(c->uiTextValue, "green");
  EXPECT_EQ(c->itemindex, 1);
  EXPECT_EQ(c->modified, 1);
  ASSERT_EQ(combo_notices().size(), 1u);
  EXPECT_EQ(combo_notices()[0].event, 0);
  EXPECT_EQ(combo_notices()[0].other, c->id);
  EXPECT_EQ(combo_notices()[0].itemindex, 1);
  EXPECT_EQ(combo_notices()[0].text, "green");
  EXPECT_EQ(combo_notices()[0].frame, chosen_at);
  ASSERT_EQ(audio.played.size(), 1u);  // the box's click; the list itself is silent
  EXPECT_EQ(audio.played[0].sound, 4);

  // Six frames at 30 per second: still in view through the fifth frame after the choice, gone
  // in the sixth.
  frames(5);
  EXPECT_TRUE(scene.exists(list_id));
  frames();
  EXPECT_FALSE(scene.exists(list_id));
  EXPECT_EQ(c->lookupid, platform::noone);

  renderer.forget();
  frames();
  bool shown = false;
  for (const platform::TextDraw& t : renderer.texts()) shown |= t.text == "green";
  EXPECT_TRUE(shown);
}

TEST_F(ComboTest, TurningToAnythingButTheDropDownClosesItOnTheNextFrame) {
  struct Case {
    const char* name;
    double px, py;
    bool closes;
  };
  const Case cases[] = {
      {"empty space", 700, 1000, true},
      {"another combo box", 150, 720, true},
      {"the drop-down", 200, 360, false},
      {"the box itself", 150, 320, true},  // the second press
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(k.name);
    ui_combobox* c = make_combo(100, 300);
    ui_combobox* other = make_combo(100, 700);
    click(150, 320);
    ASSERT_NE(dropdown(c), nullptr);
    press(k.px, k.py);
    EXPECT_NE(dropdown(c), nullptr);  // not in the frame of the press
    frames();
    EXPECT_EQ(dropdown(c) == nullptr, k.closes);
    frames(3);
    EXPECT_EQ(dropdown(c) == nullptr, k.closes);
    scene.input().release_pointer(k.px, k.py + 40);  // a drag, not a choice
    frames();
    scene.destroy(c);
    scene.destroy(other);  // with any drop-down it opened
    frames();
  }
}

TEST_F(ComboTest, ControlsUnderTheDropDownIgnoreThePointerAndAreDimmedWhileItIsOpen) {
  ui_combobox* c = make_combo(100, 300);
  ui_combobox* under = make_combo(150, 360);  // inside the drop-down's area of 351 to 426
  ui_combobox* beside = make_combo(100, 900);
  under->uiBackColor = 0x00CC00;
  click(150, 320);
  ASSERT_NE(dropdown(c), nullptr);
  EXPECT_EQ(under->uiMouseHandle, 0);
  EXPECT_EQ(beside->uiMouseHandle, 1);

  renderer.forget();
  frames();
  int dimmed = 0;
  for (const platform::ShapeDraw& s : renderer.shapes()) {
    if (s.colours[0] == 0x00CC00) {
      EXPECT_EQ(s.alpha, 0.5);
      ++dimmed;
    }
  }
  EXPECT_EQ(dimmed, 1);

  click(430, 390);  // on the lower box, right of the drop-down
  EXPECT_EQ(under->lookupid, platform::noone);
  EXPECT_NE(dropdown(c), nullptr);

  click(150, 320);  // closes the drop-down
  frames();
  ASSERT_EQ(dropdown(c), nullptr);
  EXPECT_EQ(under->uiMouseHandle, 1);
  click(430, 390);
  EXPECT_NE(under->lookupid, platform::noone);
}

TEST_F(ComboTest, DestroyingTheBoxEndsItsDropDownAndFreesTheControlsUnderIt) {
  ui_combobox* c = make_combo(100, 300);
  ui_combobox* under = make_combo(150, 360);
  click(150, 320);
  const platform::InstanceId list_id = c->lookupid;
  ASSERT_TRUE(scene.exists(list_id));
  scene.destroy(c);
  frames();
  EXPECT_FALSE(scene.exists(list_id));
  EXPECT_EQ(under->uiMouseHandle, 1);
}

TEST_F(ComboTest, ShownTextIsCutToFitKeepingThreeCharacters) {
  struct Case {
    double width;
    std::string shown;
  };
  // Characters are 10 wide; the text plus an "X" must fit left of the arrow's 34 pixels.
  const Case cases[] = {{300, "abcdefgh"}, {100, "abcde"}, {60, "abc"}, {20, "abc"}};
  for (const Case& k : cases) {
    SCOPED_TRACE(k.width);
    auto* c = scene.create<ui_combobox>(100, 300);
    c->uiSetWidth = k.width;
    c->uiTextValue = "abcdefgh";
    renderer.forget();
    frames();
    ASSERT_EQ(renderer.texts().size(), 1u);
    EXPECT_EQ(renderer.texts()[0].text, k.shown);
    EXPECT_EQ(renderer.texts()[0].x, 105);
    scene.destroy(c);
    frames();
  }
}

TEST_F(ComboTest, AChoiceLongerThanTheBoxStopsShortOfTheArrowInEveryAlignment) {
  for (int align : {0, 1, 2}) {
    SCOPED_TRACE(align);
    ui_combobox* c = make_combo(100, 300);
    c->uiAlign = align;
    c->uiTextValue = "a choice far longer than the box is wide";
    renderer.forget();
    frames();
    ASSERT_EQ(renderer.texts().size(), 1u);
    const platform::TextDraw t = renderer.texts()[0];
    const double w = metrics.line_width(t.font, t.text);
    const double left = t.x - (align == 1 ? w / 2 : align == 2 ? w : 0);
    EXPECT_GE(left, 100);
    EXPECT_LE(left + w, 100 + box_w - 34);
    scene.destroy(c);
    frames();
  }
}

TEST_F(ComboTest, TheArrowStandsOutOnAnyBoxColour) {
  const auto lightness = [](int colour) {
    const platform::Rgb c = platform::split_colour(colour);
    return 0.299 * c.red + 0.587 * c.green + 0.114 * c.blue;
  };
  for (int box : {16777215, 12632256, 4235519, 65535, 0, 8388608, 128, 4210752}) {
    SCOPED_TRACE(box);
    ui_combobox* c = make_combo(100, 300);
    c->uiBackColor = box;
    renderer.forget();
    frames();
    std::vector<int> tints;
    for (const platform::ImageDraw& d : renderer.images())
      if (d.frame == 4) tints.push_back(d.tint);
    ASSERT_EQ(tints.size(), 1u);
    // The art is white, so the tint is the colour it shows in.
    EXPECT_GE(std::abs(lightness(tints[0]) - lightness(box)), 100);
    scene.destroy(c);
    frames();
  }
}

TEST_F(ComboTest, ALongDropDownStaysOnTheScreenAndScrollsToItsLastChoice) {
  struct Case {
    double y;
    bool upward;
  };
  // 60 choices of 25 pixels are 1500 high: more than the room on either side of the box.
  const Case cases[] = {{600, false}, {100, false}, {1100, true}};
  for (const Case& k : cases) {
    SCOPED_TRACE(k.y);
    std::vector<std::string> items;
    for (int i = 0; i < 60; ++i) items.push_back("choice " + std::to_string(i));
    ui_combobox* c = make_combo(100, k.y, items);
    click(150, k.y + 10);
    ui_listbox* list = dropdown(c);
    ASSERT_NE(list, nullptr);
    frames();
    EXPECT_EQ(c->uiDrawArrowUp, k.upward ? 1 : 0);
    EXPECT_GE(list->y, 0);
    EXPECT_LE(list->y + list->height(), 1280);
    EXPECT_EQ(std::fmod(list->height(), th), 0) << "whole rows";
    EXPECT_LE(list->y + list->height(), k.upward ? k.y - 2 : 1280);
    EXPECT_GE(list->y, k.upward ? 0 : k.y + box_h + 1);
    EXPECT_EQ(list->noscroll, 0);
    EXPECT_EQ(list->uiScrollArrows, 1);

    // Dragged to its end, its last choice can be picked.
    for (int drag = 0; drag < 4; ++drag) {
      press(200, list->y + list->height() - 5);
      scene.input().move_pointer(200, list->y + 5);
      frames();
      clock.advance(500000);  // slowly: no flick
      scene.input().release_pointer(200, list->y + 5);
      frames(30);
    }
    click(200, list->y + list->height() - th - th / 2);  // the row above the empty one
    EXPECT_EQ(c->uiTextValue, "choice 59");
    scene.destroy(c);
    frames();
  }
}

TEST_F(ComboTest, DropDownRowsMatchTheBoxsTextScale) {
  for (int row : {0, 1, 2}) {
    SCOPED_TRACE(row);
    ui_combobox* c = make_combo(100, 300);
    c->uiYscale = 2;  // rows of 20 * 2 + 5
    click(150, 320);
    ui_listbox* list = dropdown(c);
    ASSERT_NE(list, nullptr);
    EXPECT_EQ(list->height(), 3 * 45);
    frames();
    EXPECT_EQ(list->lineheight, 45);
    click(200, list->y + 45 * row + 22);
    EXPECT_EQ(c->itemindex, row);
    scene.destroy(c);
    frames();
  }
}

TEST_F(ComboTest, TwoDropDownsOverOneControlEachKeepItDeafUntilBothAreGone) {
  ui_combobox* first = make_combo(100, 300);   // its drop-down spans x 110 to 410
  ui_combobox* second = make_combo(300, 300);  // its drop-down spans x 310 to 610
  auto* box = scene.create<ui_checkbox>(320, 360);
  frames();
  click(150, 320);
  ASSERT_NE(dropdown(first), nullptr);
  ASSERT_EQ(box->uiMouseHandle, 0);
  click(450, 320);  // opens the second; the first closes on the next frame
  frames(2);
  ASSERT_EQ(dropdown(first), nullptr);
  ui_listbox* list = dropdown(second);
  ASSERT_NE(list, nullptr);
  EXPECT_EQ(box->uiMouseHandle, 0) << "still under the second drop-down";

  click(340, 372);  // on the second's first row, over the check box
  EXPECT_EQ(second->uiTextValue, "red");
  EXPECT_EQ(box->checked, 0);
  frames(10);
  EXPECT_EQ(box->uiMouseHandle, 1);
}

TEST_F(ComboTest, ADropDownDestroyedByOthersGivesThePointerBack) {
  ui_combobox* c = make_combo(100, 300);
  ui_combobox* under = make_combo(150, 360);
  click(150, 320);
  ASSERT_NE(dropdown(c), nullptr);
  scene.destroy(c->lookupid);
  frames();
  EXPECT_EQ(c->lookupid, platform::noone);
  EXPECT_EQ(under->uiMouseHandle, 1);
}

TEST_F(ComboTest, ABoxWithoutItemsOffersItemsNotSet) {
  auto* c = scene.create<ui_combobox>(100, 300);
  frames();
  press(110, 310);
  ASSERT_NE(dropdown(c), nullptr);
  EXPECT_EQ(dropdown(c)->items, (std::vector<std::string>{"Items Not Set"}));
  EXPECT_EQ(dropdown(c)->height(), th);
}

}  // namespace
}  // namespace ui::testing
