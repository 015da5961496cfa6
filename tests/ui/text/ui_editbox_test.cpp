/*
 * Drives one or more edit boxes inside a scene whose renderer records its draw calls and whose
 * dialogs are answered by script. A test changes the input state, steps frames so that the box
 * reacts, and then reads the box's fields or the recorded texts and shapes. Nothing reacts between
 * frames, so the fixture's helpers run a frame after each press and another after each release.
 * The expected numbers follow from fixed character metrics and the 200 by 40 box that the fixture
 * makes. Keyboard requests and dialogs go through hooks registered outside the scene, which the
 * fixture withdraws after each test.
 */
#include "ui/text/ui_editbox.h"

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

using platform::ShapeDraw;
using platform::ShapeKind;
using platform::TextDraw;

// Records every notification with its other party.
class EditboxReceiver : public platform::Instance {
 public:
  using Base = platform::Instance;
  static constexpr std::string_view kind_name = "editbox_test_receiver";
  // Holds the event number and the sender's id in order of arrival, so a test can check both the
  // count and the source of events.
  std::vector<std::pair<int, InstanceId>> heard;
  void on_user(int n, InstanceId other) override { heard.emplace_back(n, other); }
};

// Every character of the test font is 10 pixels wide and 20 high. A box 200 wide has room for
// 185 pixels of text (its width less one "X" and 5), so its window shows 19 characters when the
// text runs on past it and 18 before the cursor when scrolled to the end.
class EditBoxTest : public ::testing::Test {
 protected:
  // Registered for every test; a test of the case without dialogs has to withdraw it itself.
  void SetUp() override { set_dialogs(&dialogs); }
  // The dialogs hook points at a fixture member and a keyboard request may capture a test's local
  // variable, so both are withdrawn here, before they could be used after their targets are gone.
  void TearDown() override {
    set_dialogs(nullptr);
    set_keyboard_request(nullptr);
  }

  // The size fields are only a request: apply_requested_size has to run after they are set, or the
  // box would not have the 200 by 40 that the expected positions rely on.
  ui_editbox* make(const std::string& text = "", double x = 100, double y = 100) {
    ui_editbox* b = scene.create<ui_editbox>(x, y);
    b->uiTextValue = text;
    b->uiSetWidth = 200;
    b->uiSetHeight = 40;
    b->apply_requested_size();
    return b;
  }

  // Press and release get a frame each, so the scene sees two separate changes rather than none.
  void press(double px, double py) {
    scene.input().press_pointer(px, py);
    scene.frame();
    scene.input().release_pointer(px, py);
    scene.frame();
  }
  // The text starts 5 pixels in, so this press falls on character (150 - 5) / 10 = 14. Text of up
  // to 14 characters therefore gets its cursor at the end; longer text gets it in the middle, and
  // such tests use focus_at_end instead.
  void focus(ui_editbox* b) { press(b->x + 150, b->y + 10); }
  // Tab and Enter navigation focus a box this way: the cursor goes to the end.
  void focus_at_end(ui_editbox* b) {
    scene.user_event(b, 0, noone);
    scene.frame();
  }

  // One key down for `frames` frames, then up.
  void key(int k, int frames = 1, bool shift = false) {
    // Shift is set before the key goes down and cleared only after the release frame, so it covers
    // the whole stroke.
    scene.input().shift = shift;
    scene.input().press_key(k);
    for (int i = 0; i < frames; ++i) scene.frame();
    scene.input().release_key(k);
    scene.frame();
    scene.input().shift = false;
  }

  // The characters come from type_text; the key press only gives the box a stroke to react to. The
  // 'a' itself never shows up in the text, as typing "hello" yields just "hello".
  void type(const std::string& s) {
    scene.input().type_text(s);
    key('a');
  }

  // Forgets earlier recordings first, so the texts returned, and the shapes that rectangles()
  // reads afterwards, belong to this one frame.
  std::vector<TextDraw> draw_frame() {
    renderer.forget();
    scene.frame();
    return renderer.texts();
  }

  // The box's background is a round rectangle and drops out here, which leaves the cursor bar.
  // Call draw_frame first, as this reads whatever was recorded last.
  std::vector<ShapeDraw> rectangles() {
    std::vector<ShapeDraw> out;
    for (const ShapeDraw& s : renderer.shapes())
      if (s.kind == ShapeKind::rectangle) out.push_back(s);
    return out;
  }

  // Declaration order matters: the renderer is built from the metrics, the scene from the renderer
  // and the dialogs from the scene, and they are destroyed in reverse.
  platform::FixedWidthMetrics metrics{10, 20};
  platform::RecordingRenderer renderer{shared_assets(), metrics};
  platform::Scene scene{renderer};
  platform::ScriptedDialogs dialogs{scene};
};

TEST_F(EditBoxTest, TypingGoesInAtTheCursor) {
  ui_editbox* b = make();
  EXPECT_EQ(b->inForm, 1);
  // -1 stands for no cursor, the state of a box without focus.
  EXPECT_EQ(b->cursor_pos, -1);
  focus(b);
  ASSERT_EQ(b->isFocused, 1);
  type("hello");
  EXPECT_EQ(b->uiTextValue, "hello");
  EXPECT_EQ(b->cursor_pos, 5);
  // Two steps left take the cursor from 5 to 3, so "X" goes in between "hel" and "lo" and leaves
  // the cursor behind it at 4.
  key(platform::key_left);
  key(platform::key_left);
  type("X");
  EXPECT_EQ(b->uiTextValue, "helXlo");
  EXPECT_EQ(b->cursor_pos, 4);
  type("#");  // a typed "#" stays one character
  EXPECT_EQ(b->uiTextValue, "helX#lo");
}

TEST_F(EditBoxTest, UnfocusedBoxTakesNoTyping) {
  ui_editbox* b = make("abc");
  type("zz");
  EXPECT_EQ(b->uiTextValue, "abc");
}

// One row of the key table. The name becomes the suffix of the test's name, so it must be unique
// and made of letters, digits or underscores.
struct KeyCase {
  const char* name;
  std::string text;
  int cursor;  // where the cursor is put before the key
  int key;
  std::string want_text;
  int want_cursor;
};

class EditingKeys : public EditBoxTest, public ::testing::WithParamInterface<KeyCase> {};

TEST_P(EditingKeys, ChangeTextAndCursor) {
  const KeyCase& c = GetParam();
  ui_editbox* b = make(c.text);
  focus(b);
  // Set after focusing, because the press has already put the cursor at the end of these short
  // texts.
  b->cursor_pos = c.cursor;
  key(c.key);
  EXPECT_EQ(b->uiTextValue, c.want_text);
  EXPECT_EQ(b->cursor_pos, c.want_cursor);
}

// The rows at either end of the text pin the limits: Backspace and Left do nothing at 0, Delete
// and Right do nothing at the length.
INSTANTIATE_TEST_SUITE_P(
    EditBox, EditingKeys,
    ::testing::Values(KeyCase{"BackspaceInside", "abcd", 2, platform::key_backspace, "acd", 1},
                      KeyCase{"BackspaceAtStart", "abcd", 0, platform::key_backspace, "abcd", 0},
                      KeyCase{"DeleteInside", "abcd", 1, platform::key_delete, "acd", 1},
                      KeyCase{"DeleteAtEnd", "abcd", 4, platform::key_delete, "abcd", 4},
                      KeyCase{"LeftAtStart", "abcd", 0, platform::key_left, "abcd", 0},
                      KeyCase{"RightAtEnd", "abcd", 4, platform::key_right, "abcd", 4},
                      KeyCase{"Right", "abcd", 1, platform::key_right, "abcd", 2},
                      KeyCase{"Home", "abcd", 3, platform::key_home, "abcd", 0},
                      KeyCase{"End", "abcd", 1, platform::key_end, "abcd", 4}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(EditBoxTest, HeldKeyRepeatsEverySecondFrame) {
  ui_editbox* b = make("abcdefgh");
  focus(b);
  ASSERT_EQ(b->cursor_pos, 8);
  // The helper runs a sixth frame after the release, which must not delete anything: three of
  // eight characters go, five stay.
  key(platform::key_backspace, 5);  // acts on frames 1, 3 and 5
  EXPECT_EQ(b->uiTextValue, "abcde");
}

TEST_F(EditBoxTest, WhenTheLastKeyGoesUpTheOnePressedBeforeItRepeats) {
  ui_editbox* b = make("abcdefgh");
  focus(b);
  platform::InputState& in = scene.input();
  // Right goes down first, Left after it (its code is the lower), End last.
  for (int k : {int(platform::key_right), int(platform::key_left), int(platform::key_end)}) {
    // Two frames per key let each new key take effect while the earlier ones stay down.
    in.press_key(k);
    scene.frame();
    scene.frame();
  }
  ASSERT_EQ(b->cursor_pos, 8);
  in.release_key(platform::key_end);
  for (int i = 0; i < 4; ++i) scene.frame();
  const int moved_to = b->cursor_pos;
  // Had Right taken over, the cursor would have stayed at 8, the end of the text. Left has the
  // lower key code, so picking the held key by highest code instead of by press order would fail
  // here.
  EXPECT_LT(moved_to, 8) << "Left repeats, not Right";
  for (int i = 0; i < 4; ++i) scene.frame();
  // Four frames at one step in two make two steps.
  EXPECT_EQ(b->cursor_pos, moved_to - 2) << "every second frame";
}

TEST_F(EditBoxTest, WindowScrollsToKeepTheCursorInView) {
  const std::string text = "abcdefghijklmnopqrstuvwxyz0123";  // 30 characters
  ui_editbox* b = make(text);
  focus_at_end(b);  // the window follows the cursor
  EXPECT_EQ(b->cursor_pos, 30);
  // Scrolled to the end, 18 characters fit before the cursor, so the window starts at 30 - 18 =
  // 12.
  EXPECT_EQ(b->start_pos, 12);
  std::vector<TextDraw> t = draw_frame();
  ASSERT_FALSE(t.empty());
  EXPECT_EQ(t[0].text, text.substr(12));
  EXPECT_EQ(t[0].x, b->x + 5);

  key(platform::key_home);  // Home takes the window back to the start
  EXPECT_EQ(b->start_pos, 0);
  t = draw_frame();
  // From the start the text runs on past the window, which then shows 19 characters, one more than
  // at the end.
  EXPECT_EQ(t[0].text, text.substr(0, 19));

  key(platform::key_end);  // End only moves the cursor; the draw scrolls
  EXPECT_EQ(b->cursor_pos, 30);
  // The frames inside key() already draw, so the window has scrolled by now without a call to
  // draw_frame.
  EXPECT_EQ(b->start_pos, 12);

  press(b->x + 100, b->y + 10);  // under the pointer, in the scrolled window
  // The press lies (100 - 5) / 10 = 9 whole characters into the window, and the window starts at
  // 12, so the cursor lands on 21.
  EXPECT_EQ(b->cursor_pos, 12 + 9);
  press(400, 600);  // focus lost: the window starts at the beginning again
  EXPECT_EQ(b->isFocused, 0);
  EXPECT_EQ(b->cursor_pos, -1);
  EXPECT_EQ(b->start_pos, 0);
}

// The position is the offset less the 5 pixel margin, divided by 10, rounded down and held within
// the text: 35 gives 3, 20 gives 1 and not 2, and 190 would give 18 but stops at 5.
TEST_F(EditBoxTest, PressPlacesTheCursorUnderThePointer) {
  struct Case {
    double dx;
    int want;
  } cases[] = {{0, 0}, {35, 3}, {20, 1}, {190, 5}};
  for (const Case& c : cases) {
    ui_editbox* b = make("abcde");
    press(b->x + c.dx, b->y + 10);
    EXPECT_EQ(b->cursor_pos, c.want) << "press at " << c.dx;
    // Every round makes its box at the same spot, so the old one has to go before the next press
    // lands there.
    scene.destroy(b);
    scene.frame();
  }
}

TEST_F(EditBoxTest, CursorBarPulsesAtTheCursor) {
  ui_editbox* b = make("abc");
  focus(b);
  draw_frame();
  std::vector<ShapeDraw> bars = rectangles();
  ASSERT_EQ(bars.size(), 1u);
  // Three characters of 10 pixels plus the margin of 5 put the bar at 35; it is one pixel wide and
  // ends at the bottom of the box.
  EXPECT_EQ(bars[0].x1, b->x + 30 + 5);
  EXPECT_EQ(bars[0].x2, b->x + 30 + 6);
  EXPECT_EQ(bars[0].y2, b->y + 40);
  EXPECT_EQ(bars[0].colours[0], 16777215);
  // Kept in a variable because the next draw_frame discards the recording it came from.
  const double first = bars[0].alpha;
  draw_frame();
  EXPECT_NE(rectangles()[0].alpha, first);

  press(400, 600);
  draw_frame();
  EXPECT_TRUE(rectangles().empty());  // no cursor without focus
}

TEST_F(EditBoxTest, TextIsCutToTheLimit) {
  ui_editbox* b = make(std::string(999, 'a'));
  // A press would put the cursor in the middle of the text, and the "b" would stay there while an
  // "a" was cut. From the end, the typed character is the one cut off.
  focus_at_end(b);
  type("b");
  EXPECT_EQ(b->uiTextValue, std::string(999, 'a'));
  EXPECT_EQ(b->cursor_pos, 999);

  ui_editbox* small = make("", 100, 300);
  small->uiTextLimit = 3;
  focus(small);
  // Six characters arrive in one stroke. The first three are kept, and the cursor stops at the new
  // length instead of 6.
  type("abcdef");
  EXPECT_EQ(small->uiTextValue, "abc");
  EXPECT_EQ(small->cursor_pos, 3);
}

TEST_F(EditBoxTest, MaskHidesTheVisibleWindow) {
  ui_editbox* b = make("secret");
  b->uiPasswordChar = "*";
  std::vector<TextDraw> t = draw_frame();
  ASSERT_FALSE(t.empty());
  EXPECT_EQ(t[0].text, "******");
  EXPECT_EQ(b->uiTextValue, "secret");

  b->uiTextValue = std::string(30, 's');  // as long as the window, not the text
  // The box has no focus, so its window starts at 0 and shows 19 of the 30 characters; the mask
  // has that length too.
  t = draw_frame();
  EXPECT_EQ(t[0].text, std::string(19, '*'));

  b->uiPasswordChar = "••";  // the cursor is measured over mask characters
  b->uiTextValue = "ab";
  focus(b);
  draw_frame();
  // A mask of two characters stands in for each character of the text, so "ab" becomes four. The
  // cursor behind "ab" then lies 4 * 10 + 5 = 45 pixels in, counted in characters and not in
  // bytes.
  EXPECT_EQ(renderer.texts()[0].text, "••••");
  EXPECT_EQ(rectangles()[0].x1, b->x + 40 + 5);
}

TEST_F(EditBoxTest, TabMovesTheFocusOneStepAlongTheOrder) {
  ui_editbox* one = make("1", 100, 100);
  ui_editbox* two = make("2", 100, 200);
  ui_editbox* three = make("3", 100, 300);
  // Tab follows these numbers. They ascend here, so a step forward goes from one to two to three.
  one->uiTabOrder = 1, two->uiTabOrder = 2, three->uiTabOrder = 3;
  focus(one);

  key(platform::key_tab, 1, true);  // no wrap-around backwards
  EXPECT_EQ(one->isFocused, 1);

  key(platform::key_tab);  // the box after it hears the same press, but does not pass it on
  EXPECT_EQ(one->isFocused, 0);
  EXPECT_EQ(two->isFocused, 1);
  EXPECT_EQ(three->isFocused, 0);
  // The box that lost the focus also knows the id of the one that has it now.
  EXPECT_EQ(one->uiFocusID, two->id);
  EXPECT_EQ(two->cursor_pos, 1);

  key(platform::key_tab);
  EXPECT_EQ(three->isFocused, 1);
  key(platform::key_tab);  // nor forwards
  EXPECT_EQ(three->isFocused, 1);

  key(platform::key_tab, 1, true);
  EXPECT_EQ(two->isFocused, 1);
}

// A key of the on-screen keyboard reaches the box in two steps: its name or character goes into
// keyboard_press, then user event 1 makes the box act on it.
TEST_F(EditBoxTest, OnScreenKeyboardInput) {
  ui_editbox* b = make("ab");
  ui_editbox* next = make("", 100, 200);
  b->uiTabOrder = 1;
  next->uiTabOrder = 2;
  focus(b);
  // The text must be in place before the event is raised. The box empties it when done, so one
  // event cannot be applied twice.
  const auto send = [&](const std::string& what) {
    b->keyboard_press = what;
    scene.user_event(b, 1, noone);
    EXPECT_EQ(b->keyboard_press, "");
  };
  send("c");
  EXPECT_EQ(b->uiTextValue, "abc");
  // Unlike a "#" typed on the physical keyboard, this one is stored with a backslash before it, so
  // the cursor moves by two, from 3 to 5.
  send("#");  // stored as markup
  EXPECT_EQ(b->uiTextValue, "abc\\#");
  EXPECT_EQ(b->cursor_pos, 5);
  send("back");
  EXPECT_EQ(b->uiTextValue, "abc\\");
  EXPECT_EQ(b->cursor_pos, 4);
  // Enter acts like Tab here and hands the focus to the next box in the tab order.
  send("enter");
  EXPECT_EQ(b->isFocused, 0);
  EXPECT_EQ(next->isFocused, 1);
}

TEST_F(EditBoxTest, PopupOnlyIgnoresThePhysicalKeyboard) {
  ui_editbox* b = make("ab");
  ui_editbox* next = make("", 100, 200);
  b->uiTabOrder = 1, next->uiTabOrder = 2;
  b->uiPopupOnly = 1;
  focus(b);
  // Typing, an editing key and Tab are tried in turn; none may change the text or move the focus.
  type("zz");
  key(platform::key_backspace);
  key(platform::key_tab);
  EXPECT_EQ(b->uiTextValue, "ab");
  EXPECT_EQ(b->isFocused, 1);
  // The event route stays open, so the on-screen keyboard can still type into the box.
  b->keyboard_press = "c";
  scene.user_event(b, 1, noone);
  EXPECT_EQ(b->uiTextValue, "abc");
}

TEST_F(EditBoxTest, FocusAsksForTheKeyboard) {
  int asked = 0;
  set_keyboard_request([&](platform::Scene&) { ++asked; });
  ui_editbox* b = make("ab");
  ui_editbox* quiet = make("", 100, 200);
  // Turns off the request for this box alone. It still takes the focus, and its uiRefresh reads 0
  // just like that of the box that asked.
  quiet->uiPopupKeyboard = 0;
  focus(b);
  EXPECT_EQ(asked, 1);
  EXPECT_EQ(b->uiRefresh, 0);
  focus(quiet);
  EXPECT_EQ(asked, 1);
  EXPECT_EQ(quiet->uiRefresh, 0);
}

TEST_F(EditBoxTest, PressWithATargetNotifiesWithoutASound) {
  EditboxReceiver* r = scene.create<EditboxReceiver>(0, 0);
  ui_editbox* b = make("ab");
  b->uiInLineEditing = 0;  // a target wins over the dialog
  // The target is named by kind and not by instance.
  b->uiEventObject = platform::kind_of<EditboxReceiver>();
  b->uiEventNum = 3;
  focus(b);
  // Focusing spans a press and a release frame, yet the target hears one event, with the box as
  // its sender.
  ASSERT_EQ(r->heard.size(), 1u);
  EXPECT_EQ(r->heard[0], std::make_pair(3, b->id));
  EXPECT_FALSE(dialogs.any_open());
  EXPECT_EQ(b->isFocused, 1);
}

TEST_F(EditBoxTest, PressMakesEveryControlTakePartInFocus) {
  ui_button* button = scene.create<ui_button>(400, 400);
  // Starts out of the form on purpose: the press on the box, not on the button, has to bring it
  // in.
  button->inForm = 0;
  ui_editbox* b = make("ab");
  focus(b);
  EXPECT_EQ(button->inForm, 1);
}

// One dialog exchange. The answer is ignored when cancel is set, and want_modified also decides
// whether the receiver should hear an event.
struct EditboxDialogCase {
  const char* name;
  int number;
  std::string start;
  std::string answer;  // "" with cancel: cancelled
  bool cancel;
  std::string want;
  int want_modified;
};

class EditBoxDialog : public EditBoxTest, public ::testing::WithParamInterface<EditboxDialogCase> {};

TEST_P(EditBoxDialog, AnswerComesBackIntoTheText) {
  const EditboxDialogCase& c = GetParam();
  EditboxReceiver* r = scene.create<EditboxReceiver>(0, 0);
  ui_button* other = scene.create<ui_button>(400, 400);
  ui_editbox* b = make(c.start);
  b->uiInLineEditing = 0;
  b->uiGetNumber = c.number;
  b->uiTextLabel = "Your name?";
  // A number other than 0, so that an event sent with the box's own number would be noticed.
  b->uiEventNum = 5;  // the answer always raises event 0
  focus(b);
  b->uiEventObject = platform::kind_of<EditboxReceiver>();  // set after the press, so it opens a dialog

  ASSERT_EQ(dialogs.pending().size(), 1u);
  const platform::PendingDialog& d = dialogs.pending().front();
  EXPECT_EQ(d.kind, c.number ? platform::DialogKind::number : platform::DialogKind::text);
  EXPECT_EQ(d.prompt, "Your name?");
  EXPECT_EQ(d.default_text, c.start);
  // The box keeps the handle of its request to tell its own reply from others; -1 means that it
  // waits for none.
  EXPECT_EQ(b->uitextboxmsg, d.handle);
  // While the dialog is open neither the box nor any other control reacts to the mouse; both must
  // get it back after an answer and after a cancel.
  EXPECT_EQ(b->uiMouseHandle, 0);
  EXPECT_EQ(other->uiMouseHandle, 0);

  ASSERT_TRUE(c.cancel ? dialogs.cancel() : dialogs.answer_text(c.answer)) << dialogs.error();
  // The reply reaches the box during a frame, not at the moment the dialog is answered.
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

// An empty answer is not a cancel: the old text stays in both cases, but the empty answer still
// sets modified and raises the event.
INSTANTIATE_TEST_SUITE_P(
    EditBox, EditBoxDialog,
    ::testing::Values(EditboxDialogCase{"Text", 0, "old", "new name", false, "new name", 1},
                      EditboxDialogCase{"EmptyTextKeepsTheOld", 0, "old", "", false, "old", 1},
                      EditboxDialogCase{"Number", 1, "7", "42", false, "42", 1},
                      EditboxDialogCase{"Cancelled", 0, "old", "", true, "old", 0},
                      EditboxDialogCase{"NumberCancelled", 1, "7", "", true, "7", 0}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(EditBoxTest, AnotherDialogsReplyDropsThePendingRequest) {
  // Opened first, so it is the oldest pending dialog and the first to be answered.
  const int someone_else = dialogs.get_string("Elsewhere", "");
  ui_editbox* b = make("old");
  b->uiInLineEditing = 0;
  focus(b);
  ASSERT_NE(b->uitextboxmsg, -1);
  ASSERT_TRUE(dialogs.answer_text("not for the box"));  // the oldest: someone else's
  scene.frame();
  EXPECT_NE(someone_else, 0);
  // A reply with a foreign handle ends the wait: the handle goes back to -1 and the mouse is
  // returned. The box's own reply, coming later, then matches nothing and leaves the text alone.
  EXPECT_EQ(b->uitextboxmsg, -1);
  EXPECT_EQ(b->uiMouseHandle, 1);
  ASSERT_TRUE(dialogs.answer_text("late"));  // the box no longer waits for it
  scene.frame();
  EXPECT_EQ(b->uiTextValue, "old");
  EXPECT_EQ(b->modified, 0);
}

TEST_F(EditBoxTest, WithoutDialogsAPressAsksNothingAndKeepsTheMouse) {
  // Undoes the registration made in SetUp. With nobody to reply, a box that gave up the mouse
  // would never get it back.
  set_dialogs(nullptr);
  ui_editbox* b = make("old");
  b->uiInLineEditing = 0;
  focus(b);
  EXPECT_EQ(b->uitextboxmsg, -1);
  EXPECT_EQ(b->uiMouseHandle, 1);
}

TEST_F(EditBoxTest, DrawsColoursAndCaption) {
  ui_editbox* b = make("ab");
  b->uiTextLabel = "Name";
  std::vector<TextDraw> t = draw_frame();
  // The box's text is recorded before its caption, which the indexes below rely on.
  ASSERT_EQ(t.size(), 2u);
  EXPECT_EQ(t[0].colours[0], 0);  // text while not focused
  EXPECT_EQ(t[0].y, b->y + 10);   // (40 - 20) / 2
  EXPECT_EQ(t[1].text, "Name");
  EXPECT_EQ(t[1].x, b->x - 10);
  EXPECT_EQ(t[1].halign, platform::HAlign::right);
  EXPECT_EQ(t[1].colours[0], 16777215);
  EXPECT_EQ(renderer.shapes()[0].colours[0], 16777215);

  // Focus changes both colours: the text takes the value the background had, and the background
  // gets a new one.
  focus(b);
  t = draw_frame();
  EXPECT_EQ(t[0].colours[0], 16777215);
  EXPECT_EQ(renderer.shapes()[0].kind, ShapeKind::round_rectangle);
  EXPECT_EQ(renderer.shapes()[0].colours[0], 8421504);

  b->uiAlign = 2;
  t = draw_frame();
  // Right alignment keeps the same margin of 5, measured from the right edge of the 200 wide box.
  EXPECT_EQ(t[0].x, b->x + 200 - 5);
}

}  // namespace
}  // namespace ui
