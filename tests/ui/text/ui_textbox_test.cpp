#include "ui/text/ui_textbox.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/assets/asset_store.h"
#include "platform/dialogs/scripted_dialogs.h"
#include "platform/render/recording_renderer.h"
#include "platform/scene/scene.h"
#include "ui/core/ui_button.h"
#include "ui/text/text_entry.h"
#include "tests/ui/shared_assets.h"

namespace ui {
namespace {

using platform::TextDraw;

class TextboxReceiver : public platform::Instance {
 public:
  using Base = platform::Instance;
  static constexpr std::string_view kind_name = "textbox_test_receiver";
  std::vector<std::pair<int, InstanceId>> heard;
  void on_user(int n, InstanceId other) override { heard.emplace_back(n, other); }
};

// Every character of the test font is 10 pixels wide and 20 high.
class TextBoxTest : public ::testing::Test {
 protected:
  void SetUp() override { set_dialogs(&dialogs); }
  void TearDown() override { set_dialogs(nullptr); }

  ui_textbox* make(const std::string& text, double w = 200, double h = 40) {
    ui_textbox* b = scene.create<ui_textbox>(100, 100);
    b->uiTextValue = text;
    b->uiSetWidth = w;
    b->uiSetHeight = h;
    b->apply_requested_size();
    return b;
  }

  void press(ui_textbox* b) {
    scene.input().press_pointer(b->x + 5, b->y + 5);
    scene.frame();
    scene.input().release_pointer(b->x + 5, b->y + 5);
    scene.frame();
  }

  std::string drawn() {
    renderer.forget();
    scene.frame();
    const std::vector<TextDraw> t = renderer.texts();
    return t.empty() ? "<nothing>" : t[0].text;
  }

  platform::FixedWidthMetrics metrics{10, 20};
  platform::RecordingRenderer renderer{shared_assets(), metrics};
  platform::Scene scene{renderer};
  platform::ScriptedDialogs dialogs{scene};
};

TEST_F(TextBoxTest, ShownText) {
  struct Case {
    const char* name;
    std::string text, mask;
    double width;
    std::string want;  // as handed to the renderer
  } cases[] = {
      {"Plain", "abc", "", 200, "abc"},
      {"MaskOfAtLeastTen", "abc", "*", 200, "**********"},
      {"MaskAsLongAsALongerText", "abcdefghijkl", "*", 200, "************"},
      {"HashDrawnLiterally", "a#b", "", 200, "a\\#b"},
      // 100 wide: the text plus one "X" must fit, so 9 characters stay.
      {"CutAtTheRightEdge", "abcdefghijklmnop", "", 100, "abcdefghi"},
      {"NeverBelowTwo", "abcdefghijklmnop", "", 15, "ab"},
      {"HashCutWhole", "abcdefgh#ijk", "", 100, "abcdefgh\\#"},
  };
  for (const Case& c : cases) {
    ui_textbox* b = make(c.text, c.width);
    b->uiPasswordChar = c.mask;
    EXPECT_EQ(drawn(), c.want) << c.name;
    EXPECT_EQ(b->uiTextValue, c.text) << c.name;
    scene.destroy(b);
    scene.frame();
  }
}

TEST_F(TextBoxTest, DrawsOnItsBackgroundInItsColours) {
  ui_textbox* b = make("abc");
  b->uiBackColor = 128;
  b->uiTextColor = 4235519;
  b->uiAlign = 1;
  drawn();
  const TextDraw t = renderer.texts()[0];
  EXPECT_EQ(t.x, b->x + 100);
  EXPECT_EQ(t.y, b->y + 10);
  EXPECT_EQ(t.colours[0], 4235519);
  EXPECT_EQ(t.halign, platform::HAlign::center);
  const platform::ShapeDraw back = renderer.shapes()[0];
  EXPECT_EQ(back.kind, platform::ShapeKind::round_rectangle);
  EXPECT_EQ(back.colours[0], 128);
  EXPECT_EQ(back.x2, b->x + 200);
  EXPECT_EQ(back.y2, b->y + 40);
}

TEST_F(TextBoxTest, LimitCutsTheTextEveryFrame) {
  ui_textbox* b = make("abcdefg");
  b->uiTextLimit = 4;
  EXPECT_EQ(drawn(), "abcd");
  EXPECT_EQ(b->uiTextValue, "abcd");
}

struct TextboxDialogCase {
  const char* name;
  int number;
  int limit;
  std::string start;
  std::string answer;
  bool cancel;
  std::string want;
  int want_modified;
};

class TextBoxDialog : public TextBoxTest, public ::testing::WithParamInterface<TextboxDialogCase> {};

TEST_P(TextBoxDialog, AnswerReplacesTheText) {
  const TextboxDialogCase& c = GetParam();
  TextboxReceiver* r = scene.create<TextboxReceiver>(0, 0);
  ui_button* other = scene.create<ui_button>(400, 400);
  ui_textbox* b = make(c.start);
  b->uiGetNumber = c.number;
  b->uiTextLimit = c.limit;
  b->uiTextLabel = "Code?";
  press(b);
  b->uiEventObject = platform::kind_of<TextboxReceiver>();  // after the press, so it asked

  ASSERT_EQ(dialogs.pending().size(), 1u);
  EXPECT_EQ(dialogs.pending().front().prompt, "Code?");
  EXPECT_EQ(b->uitextboxmsg, dialogs.pending().front().handle);
  EXPECT_EQ(b->uiMouseHandle, 0);
  EXPECT_EQ(other->uiMouseHandle, 0);
  press(b);  // ignored while waiting
  EXPECT_EQ(dialogs.pending().size(), 1u);

  ASSERT_TRUE(c.cancel ? dialogs.cancel() : dialogs.answer_text(c.answer)) << dialogs.error();
  scene.frame();
  EXPECT_EQ(b->uiTextValue, c.want);
  EXPECT_EQ(b->modified, c.want_modified);
  EXPECT_EQ(b->uitextboxmsg, -1);
  EXPECT_EQ(b->uiMouseHandle, 1);
  EXPECT_EQ(other->uiMouseHandle, 1);
  if (c.want_modified) {
    ASSERT_EQ(r->heard.size(), 1u);
    EXPECT_EQ(r->heard[0], std::make_pair(0, b->id));
  } else {
    EXPECT_TRUE(r->heard.empty());
  }
}

INSTANTIATE_TEST_SUITE_P(
    TextBox, TextBoxDialog,
    ::testing::Values(TextboxDialogCase{"Text", 0, 0, "old", "new", false, "new", 1},
                      TextboxDialogCase{"EmptyKeepsTheOld", 0, 0, "old", "", false, "old", 1},
                      TextboxDialogCase{"CutToTheLimit", 0, 4, "old", "abcdefg", false, "abcd", 1},
                      TextboxDialogCase{"Number", 1, 0, "7", "42", false, "42", 1},
                      TextboxDialogCase{"Cancelled", 0, 0, "old", "", true, "old", 0}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(TextBoxTest, DialogOffersTheTextAsMarkup) {
  ui_textbox* b = make("a#b");
  press(b);
  ASSERT_EQ(dialogs.pending().size(), 1u);
  EXPECT_EQ(dialogs.pending().front().kind, platform::DialogKind::text);
  EXPECT_EQ(dialogs.pending().front().default_text, "a\\#b");

  ASSERT_TRUE(dialogs.cancel());
  scene.frame();
  b->uiGetNumber = 1;
  b->uiTextValue = "12";
  press(b);
  EXPECT_EQ(dialogs.pending().front().kind, platform::DialogKind::number);
  EXPECT_EQ(dialogs.pending().front().default_value, 12);
}

TEST_F(TextBoxTest, PressWithATargetNotifiesAndLeavesTheMouseOff) {
  TextboxReceiver* r = scene.create<TextboxReceiver>(0, 0);
  ui_textbox* b = make("abc");
  b->uiEventObject = platform::kind_of<TextboxReceiver>();
  b->uiEventNum = 2;
  press(b);
  ASSERT_EQ(r->heard.size(), 1u);
  EXPECT_EQ(r->heard[0], std::make_pair(2, b->id));
  EXPECT_FALSE(dialogs.any_open());
  EXPECT_EQ(b->uiMouseHandle, 0);

  dialogs.get_string("someone else's", "");  // any reply switches it back on
  ASSERT_TRUE(dialogs.answer_text("x"));
  scene.frame();
  EXPECT_EQ(b->uiMouseHandle, 1);
  EXPECT_EQ(b->uiTextValue, "abc");
}

TEST_F(TextBoxTest, AnotherDialogsReplyDropsThePendingRequest) {
  dialogs.get_string("Elsewhere", "");
  ui_textbox* b = make("old");
  press(b);
  ASSERT_TRUE(dialogs.answer_text("not for the box"));
  scene.frame();
  EXPECT_EQ(b->uitextboxmsg, -1);
  ASSERT_TRUE(dialogs.answer_text("late"));
  scene.frame();
  EXPECT_EQ(b->uiTextValue, "old");
  EXPECT_EQ(b->modified, 0);
}

TEST_F(TextBoxTest, WithoutDialogsAPressKeepsTheMouse) {
  set_dialogs(nullptr);
  ui_textbox* b = make("old");
  press(b);
  EXPECT_EQ(b->uiMouseHandle, 1);
  EXPECT_EQ(b->uitextboxmsg, -1);
}

}  // namespace
}  // namespace ui
