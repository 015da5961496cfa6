/*
 * Drives the modal dialog inside a real scene and checks what its owner, its parts and the screen
 * show for it. A test builds a hidden dialog, fills in the texts of its parts, shows it, then
 * feeds pointer and key input and steps frames, because input and state changes take effect as
 * frames run. Results are read from three places: the fields of the dialog and its parts, the
 * shapes and texts kept by the recording renderer, and the reports gathered by a receiver
 * instance. Texts go in before the dialog is shown, since they decide which parts appear and how
 * they are laid out.
 */
#include "ui/text/ui_dialog.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "platform/assets/asset_store.h"
#include "platform/dialogs/scripted_dialogs.h"
#include "platform/render/recording_renderer.h"
#include "platform/scene/scene.h"
#include "ui/core/routine_table.h"
#include "ui/core/ui_button_ani.h"
#include "ui/core/ui_panel.h"
#include "ui/lists/ui_checkbox.h"
#include "ui/text/text_entry.h"
#include "ui/text/ui_editbox.h"
#include "ui/text/ui_label.h"
#include "ui/text/ui_textbox.h"
#include "tests/ui/shared_assets.h"

namespace ui {
namespace {

using platform::ShapeDraw;
using platform::ShapeKind;

// What the owner sees when the dialog reports: read at the moment of the notification.
struct Report {
  // The -1 defaults here and in checked lie outside the values the tests expect, so a part that
  // was not found differs from an unticked box.
  int event = -1;
  InstanceId other = noone;
  int result = 0;
  std::string field1, field2;
  int checked = -1;
};

// Stands in for the owner of a dialog. The list is static, so all receivers write to the same one:
// a test can read it without holding a receiver, and its size counts every notification, whichever
// receiver got it.
class DialogReceiver : public platform::Instance {
 public:
  using Base = platform::Instance;
  static constexpr std::string_view kind_name = "dialog_receiver";
  static inline std::vector<Report> reports;

  // Copies the values out of the dialog while the notification is running, so later changes to the
  // dialog cannot alter a report. A sender that is not a dialog, such as a plain button, still
  // leaves a report, but with only event and other filled in.
  void on_user(int n, InstanceId other) override {
    Report r;
    r.event = n;
    r.other = other;
    if (auto* d = scene().find_as<ui_dialog>(other)) {
      r.result = d->uiDialogResult;
      if (auto* e = scene().find_as<ui_editbox>(d->uiEditBox1)) r.field1 = e->uiTextValue;
      if (auto* e = scene().find_as<ui_editbox>(d->uiEditBox2)) r.field2 = e->uiTextValue;
      if (auto* c = scene().find_as<ui_checkbox>(d->uiCheckBox)) r.checked = c->checked;
    }
    reports.push_back(r);
  }
};

// A 400-pixel dialog with its top-left corner fixed at (100, 200), in a test font whose
// characters are 10 pixels wide and whose lines are 22 high.
class DialogTest : public ::testing::Test {
 protected:
  // The static list outlives the scene of each test, so it has to be emptied or the counts would
  // include reports from an earlier test.
  void SetUp() override { DialogReceiver::reports.clear(); }

  // Returns a dialog that is set up but not yet shown. The target is the receiver kind rather than
  // an instance, so a test may create its receiver before or after this call. Caption i goes to
  // button i + 1, at most four of them; an empty string leaves that button without a text.
  ui_dialog* make(std::vector<std::string> captions = {"Yes", "No"}) {
    ui_dialog* d = scene.create<ui_dialog>(0, 0, 0);
    d->uiDialogWidth = 400;
    d->uiDialogPosX = 100;
    d->uiDialogPosY = 200;
    d->uiEventObject = platform::kind_of<DialogReceiver>();
    label(d->uiTitle)->uiTextValue = "Title";
    label(d->uiSubTitle)->uiTextValue = "Something to say";
    for (size_t i = 0; i < captions.size(); ++i)
      button(d, static_cast<int>(i) + 1)->uiTextValue = captions[i];
    return d;
  }

  // Shows the dialog and lets the fade-in and the layout settle.
  void show(ui_dialog* d) {
    // This only asks for the dialog; the frames that follow carry it out. Checks on layout,
    // visibility or the modal hold belong after them.
    d->uiShowDialog = 1;
    frames(15);
  }

  ui_label* label(InstanceId id) { return scene.find_as<ui_label>(id); }
  ui_editbox* field(ui_dialog* d, int n) {
    return scene.find_as<ui_editbox>(n == 1 ? d->uiEditBox1 : d->uiEditBox2);
  }
  ui_checkbox* check(ui_dialog* d) { return scene.find_as<ui_checkbox>(d->uiCheckBox); }
  ui_button_ani* button(ui_dialog* d, int n) {
    // n runs from 1 to 4, as the dialog numbers its buttons; any other value would index outside
    // this array.
    const InstanceId ids[] = {d->uiButtons1, d->uiButtons2, d->uiButtons3, d->uiButtons4};
    return scene.find_as<ui_button_ani>(ids[n - 1]);
  }

  void frames(int n) {
    for (int i = 0; i < n; ++i) scene.frame();
  }

  // A tap in the middle of an instance's box, and the frame in which a button clicks.
  void tap(platform::Instance* i) {
    // The point is worked out once, before the press, so that press and release hit the same spot.
    // A button at x 114 that is 172 wide is tapped at x 200.
    const platform::Box b = i->box();
    const double px = (b.left + b.right) / 2, py = (b.top + b.bottom) / 2;
    scene.input().press_pointer(px, py);
    scene.frame();
    scene.input().release_pointer(px, py);
    scene.frame();
    scene.frame();
  }

  // Press and release each get a frame of their own, so that the scene sees the key go down and
  // come up as two separate steps.
  void key(int k) {
    scene.input().press_key(k);
    scene.frame();
    scene.input().release_key(k);
    scene.frame();
  }

  // Keeps the order of drawing, which the tests rely on when they take index 0 as the shadow and
  // index 1 as the body. Call renderer.forget() and run a frame first to look at fresh drawing
  // only.
  std::vector<ShapeDraw> round_rects() {
    std::vector<ShapeDraw> out;
    for (const ShapeDraw& s : renderer.shapes())
      if (s.kind == ShapeKind::round_rectangle) out.push_back(s);
    return out;
  }

  // The order of these three members matters: each is handed to the constructor of the next, and
  // destruction runs the other way, so the scene goes before the renderer it draws with.
  platform::FixedWidthMetrics metrics{10, 22};
  platform::RecordingRenderer renderer{shared_assets(), metrics};
  platform::Scene scene{renderer};
};

TEST_F(DialogTest, CreatedHiddenWithItsPartsSetUp) {
  ui_dialog* d = scene.create<ui_dialog>(50, 60, 5);
  EXPECT_EQ(d->uiVisible, 0);
  EXPECT_EQ(d->canfocus, 0);
  EXPECT_EQ(d->uiDialogWidth, 64);  // its own image's width
  EXPECT_EQ(d->uiBackColor, 16711680);
  EXPECT_EQ(d->uiBackColor2, 8388608);

  EXPECT_EQ(label(d->uiTitle)->uiTextColor, 8421376);
  EXPECT_EQ(label(d->uiTitle)->uiCenterWrap, 0);
  EXPECT_EQ(label(d->uiSubTitle)->uiTextColor, 16777215);
  // Consecutive tab orders are what let the Tab key go from the first field to the second.
  EXPECT_EQ(field(d, 1)->uiTabOrder, 90001);
  EXPECT_EQ(field(d, 2)->uiTabOrder, 90002);
  EXPECT_EQ(field(d, 2)->uiPasswordChar, "*");
  EXPECT_EQ(check(d)->uiAlign, 2);
  for (int i = 1; i <= 4; ++i) {
    ui_button_ani* b = button(d, i);
    ASSERT_NE(b, nullptr);
    EXPECT_EQ(b->uiControlName, "button" + std::to_string(i));
    EXPECT_EQ(b->uiEventObject, d->id);
    EXPECT_EQ(b->uiVisible, 0);
  }
  frames(2);
  for (InstanceId part : {d->uiTitle, d->uiSubTitle, d->uiEditBox1, d->uiEditBox2, d->uiCheckBox,
                          d->uiButtons1, d->uiButtons4}) {
    ui_defaults* p = scene.find_as<ui_defaults>(part);
    EXPECT_EQ(p->uiAnchor, d->id);
    EXPECT_EQ(p->uiVisible, 0);
    EXPECT_LT(p->depth, d->depth);  // in front of the body
  }
  EXPECT_TRUE(round_rects().empty());
}

TEST_F(DialogTest, ReportsWhichButtonWasPressed) {
  scene.create<DialogReceiver>(0, 0);
  for (int pressed : {1, 2}) {
    SCOPED_TRACE(pressed);
    // Each pass uses a new dialog and expects exactly one report, so the report of the previous
    // pass must go first.
    DialogReceiver::reports.clear();
    ui_dialog* d = make({"Yes", "No"});
    show(d);
    EXPECT_EQ(d->uiNumButtons, 2);
    // -1 stands until a button is pressed; after that the result is the button's number, counted
    // from 1.
    EXPECT_EQ(d->uiDialogResult, -1);

    tap(button(d, pressed));
    ASSERT_EQ(DialogReceiver::reports.size(), 1u);
    EXPECT_EQ(DialogReceiver::reports[0].event, 0);
    EXPECT_EQ(DialogReceiver::reports[0].other, d->id);
    EXPECT_EQ(DialogReceiver::reports[0].result, pressed);
    EXPECT_EQ(d->uiDialogResult, pressed);

    // It fades out and stays, ready to be shown again.
    frames(15);
    EXPECT_EQ(d->uiVisible, 0);
    EXPECT_NE(scene.find(d->id), nullptr);
    scene.destroy(d);
    frames(1);
  }
}

TEST_F(DialogTest, ASingleInstanceCanBeTheTarget) {
  ui_dialog* d = make({"Go"});
  // Two receivers exist and both would add to the same list, so a count of 1 shows that the second
  // was left alone. Event 7 replaces the 0 that a dialog reports when uiEventNum is not set.
  DialogReceiver* mine = scene.create<DialogReceiver>(0, 0);
  scene.create<DialogReceiver>(0, 0);
  d->uiEventObject = mine->id;
  d->uiEventNum = 7;
  show(d);
  tap(button(d, 1));
  ASSERT_EQ(DialogReceiver::reports.size(), 1u);
  EXPECT_EQ(DialogReceiver::reports[0].event, 7);
}

TEST_F(DialogTest, WithoutButtonTextsShowsOneCentredOk) {
  ui_dialog* d = make({});
  scene.create<DialogReceiver>(0, 0);
  show(d);
  ui_button_ani* ok = button(d, 1);
  EXPECT_EQ(ok->uiTextValue, "OK");
  EXPECT_EQ(d->uiNumButtons, 1);
  EXPECT_EQ(ok->uiVisible, 1);
  // 400 div 1 - 400 div 14 = 372 wide, 14 pixels in from each side.
  EXPECT_EQ(ok->width(), 372);
  EXPECT_EQ(ok->x, 114);
  EXPECT_EQ(ok->height(), 50);
  for (int i = 2; i <= 4; ++i) EXPECT_EQ(button(d, i)->uiVisible, 0);

  tap(ok);
  ASSERT_EQ(DialogReceiver::reports.size(), 1u);
  EXPECT_EQ(DialogReceiver::reports[0].result, 1);
}

TEST_F(DialogTest, ButtonSlotsAreLaidOutFromTheFirst) {
  struct Case {
    std::vector<std::string> captions;
    std::vector<int> shown;  // 1 visible, 0 hidden, for buttons 1 to 4
    std::vector<double> left;
    double width;
  };
  // With n texts a slot is 400 div n wide and its button 400 div 14 = 28 narrower, starting 14 in
  // from the slot's left edge. For two texts that gives 200 - 28 = 172 at 114 and 314; for four,
  // 100 - 28 = 72 at steps of 100 from 114.
  const Case cases[] = {
      // 172 wide, gap 28, the pair starts 14 pixels from the left edge.
      {{"Yes", "No"}, {1, 1, 0, 0}, {114, 314}, 172},
      // Two texts make two slots: the gap in slot 2 stays hidden and button 3 never shows.
      {{"Yes", "", "Later"}, {1, 0, 0, 0}, {114}, 172},
      {{"A", "B", "C", "D"}, {1, 1, 1, 1}, {114, 214, 314, 414}, 72},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.captions.size());
    ui_dialog* d = make(c.captions);
    show(d);
    for (int i = 1; i <= 4; ++i) EXPECT_EQ(button(d, i)->uiVisible, c.shown[i - 1]) << i;
    // left may be shorter than four entries, so just the leading buttons have their place and
    // width checked; the others are covered by shown alone.
    for (size_t i = 0; i < c.left.size(); ++i) {
      EXPECT_EQ(button(d, i + 1)->x, c.left[i]);
      EXPECT_EQ(button(d, i + 1)->width(), c.width);
    }
    scene.destroy(d);
    frames(1);
  }
}

// Follows the stack from top to bottom, taking each expected position from the current height of
// the part above plus a fixed gap. A change to one part's height therefore moves everything below
// it, and the expectations move along.
TEST_F(DialogTest, StacksItsPartsAndSizesItself) {
  ui_dialog* d = make({"Yes", "No"});
  field(d, 1)->uiTextLabel = "Name";
  check(d)->uiTextValue = "Remember";
  show(d);
  ui_label* title = label(d->uiTitle);
  ui_label* sub = label(d->uiSubTitle);
  ui_editbox* one = field(d, 1);

  EXPECT_EQ(d->x, 100);
  EXPECT_EQ(d->y, 200);
  EXPECT_EQ(d->width(), 400);
  EXPECT_EQ(title->x, 110);
  EXPECT_EQ(title->y, 210);
  EXPECT_EQ(title->width(), 400);
  EXPECT_EQ(sub->x, 110);
  EXPECT_EQ(sub->y, 210 + title->uiCurHeight);
  EXPECT_EQ(sub->width(), 380);
  const double fields_top = sub->y + sub->uiCurHeight + 8;
  EXPECT_EQ(one->x, 300);
  EXPECT_EQ(one->y, fields_top);
  EXPECT_EQ(one->width(), 150);
  EXPECT_EQ(one->uiVisible, 1);
  EXPECT_EQ(field(d, 2)->uiVisible, 0);  // no caption, no field

  // "Remember" is 80 wide: the box is 180 wide at (400 - 230) div 2 from the left.
  ui_checkbox* cb = check(d);
  EXPECT_EQ(cb->uiVisible, 1);
  EXPECT_EQ(cb->x, 185);
  // The check box follows the first field directly: the hidden second field takes up no room.
  EXPECT_EQ(cb->y, fields_top + one->uiCurHeight + 5);
  EXPECT_EQ(cb->width(), 180);
  const double buttons_top = cb->y + cb->uiCurHeight + 5 + 20;
  EXPECT_EQ(button(d, 1)->y, buttons_top);
  // The buttons are 50 high with a margin of 10 below them; taking off the dialog's top at 200
  // turns the screen position into a height.
  EXPECT_EQ(d->height(), buttons_top + 50 + 10 - 200);
}

TEST_F(DialogTest, TitleAndAWrappedSubtitleEachKeepToTheirOwnLines) {
  ui_dialog* d = make({"OK"});
  label(d->uiSubTitle)->uiTextValue =
      "A subtitle long enough to wrap onto three lines of the dialog, as warnings often are";
  show(d);
  renderer.forget();
  scene.frame();
  // The start values are out of range on purpose. If no title were drawn, title_bottom would stay
  // -1 and pass the comparison with the subtitle, but the later check against the title's own
  // position would fail.
  double title_bottom = -1, subtitle_top = 1e9;
  int subtitle_lines = 0;
  for (const platform::TextDraw& t : renderer.texts()) {
    if (t.colours[0] == 8421376) title_bottom = std::max(title_bottom, t.y + 22);
    // Lines are told apart by colour, so the button's caption is left out by its text to keep it
    // from being counted as a subtitle line.
    if (t.colours[0] == 16777215 && t.text != "OK") {
      subtitle_top = std::min(subtitle_top, t.y);
      ++subtitle_lines;
    }
  }
  ASSERT_GE(subtitle_lines, 2);
  EXPECT_LE(title_bottom, subtitle_top);
  EXPECT_EQ(title_bottom, label(d->uiTitle)->y + 22) << "the title's line at its top";
  EXPECT_EQ(label(d->uiTitle)->height(), label(d->uiTitle)->uiCurHeight);
  EXPECT_EQ(label(d->uiSubTitle)->height(), label(d->uiSubTitle)->uiCurHeight);
}

TEST_F(DialogTest, CentredOnTheScreenWithoutAFixedPosition) {
  ui_dialog* d = make({"OK"});
  // -1 in both coordinates asks for centring. The x comes to 184; the y is cut to a whole number,
  // so a height of 301 would give 489 rather than 489.5.
  d->uiDialogPosX = d->uiDialogPosY = -1;
  show(d);
  EXPECT_EQ(d->x, (768 - 400) / 2);
  EXPECT_EQ(d->y, static_cast<int>((1280 - d->height()) / 2));
  EXPECT_EQ(button(d, 1)->x, d->x + 14);
}

TEST_F(DialogTest, EntryFieldsAndCheckBoxAreReadByTheReceiver) {
  ui_dialog* d = make({"Save", "Cancel"});
  scene.create<DialogReceiver>(0, 0);
  field(d, 1)->uiTextLabel = "E-mail";
  field(d, 2)->uiTextLabel = "Password";
  field(d, 2)->uiTextValue = "";
  check(d)->uiTextValue = "Keep me signed in";
  show(d);

  tap(field(d, 1));
  EXPECT_EQ(field(d, 1)->isFocused, 1);
  // The typed text is taken in with the key press that follows. The 'a' itself adds nothing: the
  // field ends up holding exactly the typed address.
  scene.input().type_text("me@x.org");
  key('a');
  // Tab goes on from the first field to the second.
  key(platform::key_tab);
  EXPECT_EQ(field(d, 1)->isFocused, 0);
  EXPECT_EQ(field(d, 2)->isFocused, 1);
  scene.input().type_text("s3cret");
  key('a');
  tap(check(d));
  EXPECT_TRUE(DialogReceiver::reports.empty());  // the fields and the box report nothing

  // The second field shows a mask, never its text.
  renderer.forget();
  scene.frame();
  bool masked = false;
  for (const platform::TextDraw& t : renderer.texts()) {
    EXPECT_EQ(t.text.find("s3cret"), std::string::npos);
    // Six mask characters, one for each character of the typed password.
    if (t.text == "******") masked = true;
  }
  EXPECT_TRUE(masked);

  tap(button(d, 1));
  ASSERT_EQ(DialogReceiver::reports.size(), 1u);
  const Report& r = DialogReceiver::reports[0];
  EXPECT_EQ(r.result, 1);
  EXPECT_EQ(r.field1, "me@x.org");
  EXPECT_EQ(r.field2, "s3cret");
  EXPECT_EQ(r.checked, 1);
}

TEST_F(DialogTest, OtherControlsAreDeafWhileItIsShown) {
  // Depth -3 puts this button in front of the dialog's starting depth of 0, so the dialog has to
  // move forward when it is shown to cover it.
  ui_button_ani* outside = scene.create<ui_button_ani>(10, 10, -3);
  outside->uiEventObject = platform::kind_of<DialogReceiver>();
  outside->uiControlName = "outside";
  scene.create<DialogReceiver>(0, 0);
  ui_dialog* d = make({"Close"});
  show(d);

  EXPECT_EQ(d->uiSetModal, 1);
  EXPECT_EQ(outside->uiMouseHandle, 0);
  EXPECT_EQ(d->uiMouseHandle, 1);
  EXPECT_EQ(button(d, 1)->uiMouseHandle, 1);
  EXPECT_LT(d->depth, outside->depth);  // in front of everything, its parts in front of it
  EXPECT_LT(button(d, 1)->depth, d->depth);

  // Drawn dimmed, and a tap on it does nothing.
  renderer.forget();
  scene.frame();
  bool dimmed = false;
  for (const ShapeDraw& s : round_rects())
    if (s.x1 == 10 && s.y1 == 10) dimmed = s.alpha == 0.5;
  EXPECT_TRUE(dimmed);
  tap(outside);
  EXPECT_TRUE(DialogReceiver::reports.empty());

  tap(button(d, 1));
  ASSERT_EQ(DialogReceiver::reports.size(), 1u);
  // The hold ends within the three frames of the tap; there is no wait for the fade-out to finish.
  EXPECT_EQ(d->uiSetModal, 0);
  EXPECT_EQ(outside->uiMouseHandle, 1);
  // The same tap that did nothing before now produces a report, which shows that the earlier
  // silence came from the hold and not from a button without a working target.
  tap(outside);
  ASSERT_EQ(DialogReceiver::reports.size(), 2u);
  EXPECT_EQ(DialogReceiver::reports[1].other, outside->id);
}

// Two holds are nested here. The panel blocks the outside button, then the dialog blocks the panel
// and its button as well. When the dialog goes, the panel's side must listen again while the
// outside button stays blocked until the panel lets go.
TEST_F(DialogTest, GoingItGivesBackWhatItBlockedAndOnlyThat) {
  ui_panel* panel = scene.create<ui_panel>(0, 0, 5);  // a modal panel under the dialog
  ui_button_ani* on_panel = scene.create<ui_button_ani>(10, 10);
  on_panel->uiAnchor = panel->id;
  ui_button_ani* outside = scene.create<ui_button_ani>(600, 10);
  panel->uiSetModal = 1;
  frames(1);
  ASSERT_EQ(outside->uiMouseHandle, 0);
  ui_dialog* d = make({"Close"});
  // Both passes use the same dialog, so closing has to come first: a closed dialog can be shown
  // again, a destroyed one cannot.
  for (bool destroyed : {false, true}) {
    SCOPED_TRACE(destroyed ? "destroyed while shown" : "closed by its button");
    show(d);
    ASSERT_EQ(on_panel->uiMouseHandle, 0);
    if (destroyed)
      scene.destroy(d);
    else
      tap(button(d, 1));
    frames(2);
    EXPECT_EQ(on_panel->uiMouseHandle, 1);
    EXPECT_EQ(panel->uiMouseHandle, 1);
    EXPECT_EQ(outside->uiMouseHandle, 0) << "the panel still holds it";
  }
  panel->uiSetModal = 0;
  frames(1);
  EXPECT_EQ(outside->uiMouseHandle, 1);
}

// A text or number box switched the pointer back on for every control at any platform dialog's
// reply, so a button behind a modal dialog came alive.
TEST_F(DialogTest, APlatformDialogsReplyLeavesTheModalHoldInPlace) {
  platform::ScriptedDialogs dialogs(scene);
  set_dialogs(&dialogs);
  struct Case {
    std::string name;
    bool box_asked_first;  // the reply answers a box's own question, asked before the dialog
  } cases[] = {{"someone else's question", false}, {"the text box's own question", true}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ui_button_ani* outside = scene.create<ui_button_ani>(10, 10, -3);
    outside->uiEventObject = platform::kind_of<DialogReceiver>();
    ui_editbox* edit = scene.create<ui_editbox>(10, 700);
    edit->uiInLineEditing = 0;
    ui_textbox* text = scene.create<ui_textbox>(10, 800);
    // The list type is spelled out because the two pointers have different types, from which a
    // bare brace list could not be deduced. Applying the size at once gives each box real
    // dimensions before tap() aims at its middle.
    for (ui_defaults* box : std::initializer_list<ui_defaults*>{edit, text}) {
      box->uiSetWidth = 200;
      box->uiSetHeight = 40;
      box->apply_requested_size();
    }
    scene.create<DialogReceiver>(0, 0);
    frames(1);
    // The box must ask its question before the dialog is shown, because afterwards it is blocked
    // and would ignore the tap.
    if (c.box_asked_first) tap(text);
    ui_dialog* d = make({"Close"});
    show(d);
    ASSERT_EQ(outside->uiMouseHandle, 0);
    if (!c.box_asked_first) dialogs.ask_question("Sure?");
    if (c.box_asked_first) {
      dialogs.answer_text("typed");
    } else {
      dialogs.answer_yes();
    }
    frames(2);
    EXPECT_EQ(outside->uiMouseHandle, 0) << "the dialog still holds it";
    EXPECT_EQ(button(d, 1)->uiMouseHandle, 1);
    tap(outside);
    EXPECT_TRUE(DialogReceiver::reports.empty());
    if (c.box_asked_first) {
      // The hold stops pointer input, not the reply: the blocked box still receives the text it
      // asked for.
      EXPECT_EQ(text->uiTextValue, "typed");
    }

    tap(button(d, 1));
    frames(15);
    EXPECT_EQ(outside->uiMouseHandle, 1);
    EXPECT_EQ(text->uiMouseHandle, 1);
    EXPECT_EQ(edit->uiMouseHandle, 1);
    for (platform::Instance* i : std::initializer_list<platform::Instance*>{outside, edit, text})
      scene.destroy(i);
    frames(1);
    // Closing the dialog has just added reports; left in place, they would break the check for an
    // empty list in the next pass.
    DialogReceiver::reports.clear();
  }
  // The dialogs object is local to this test, so the registered pointer has to be cleared before
  // the object goes out of scope.
  set_dialogs(nullptr);
}

TEST_F(DialogTest, ASecondPressDuringTheFadeOutChangesNothing) {
  ui_dialog* d = make({"Yes", "No"});
  scene.create<DialogReceiver>(0, 0);
  show(d);
  tap(button(d, 1));
  EXPECT_EQ(button(d, 2)->uiEnabled, 0);
  // The first tap took three frames, so this one lands while the dialog is still fading and still
  // has its buttons on screen.
  tap(button(d, 2));
  EXPECT_EQ(d->uiDialogResult, 1);
  EXPECT_EQ(DialogReceiver::reports.size(), 1u);

  frames(15);
  show(d);  // shown again: the buttons take presses again
  EXPECT_EQ(button(d, 2)->uiEnabled, 1);
  tap(button(d, 2));
  EXPECT_EQ(d->uiDialogResult, 2);
}

TEST_F(DialogTest, PartsEndWithTheDialog) {
  ui_button_ani* outside = scene.create<ui_button_ani>(10, 10);
  ui_dialog* d = make({"Yes"});
  show(d);
  // The ids are copied first because d must not be read once the dialog is destroyed. Hidden parts
  // are listed too: they exist even when no text was given to them.
  const std::vector<InstanceId> parts = {d->uiTitle,    d->uiSubTitle, d->uiEditBox1,
                                         d->uiEditBox2, d->uiCheckBox, d->uiButtons1,
                                         d->uiButtons2, d->uiButtons3, d->uiButtons4};
  ASSERT_EQ(outside->uiMouseHandle, 0);
  scene.destroy(d);
  scene.frame();
  for (InstanceId p : parts) EXPECT_EQ(scene.find(p), nullptr) << p;
  // Gone while it held the screen, it leaves the rest of the screen listening.
  EXPECT_EQ(outside->uiMouseHandle, 1);
}

TEST_F(DialogTest, DrawsAShadowedShadedBody) {
  ui_dialog* d = make({"OK"});
  show(d);
  renderer.forget();
  scene.frame();
  const std::vector<ShapeDraw> rects = round_rects();
  ASSERT_GE(rects.size(), 2u);
  const double h = d->height();
  const ShapeDraw& shadow = rects[0];
  EXPECT_EQ(shadow.x1, 103);
  EXPECT_EQ(shadow.y1, 203);
  EXPECT_EQ(shadow.x2, 503);
  EXPECT_EQ(shadow.y2, 203 + h);
  EXPECT_EQ(shadow.colours[0], 4210752);
  const ShapeDraw& body = rects[1];
  EXPECT_EQ(body.x1, 100);
  EXPECT_EQ(body.y2, 200 + h);
  EXPECT_EQ(body.colours[0], 16711680);
  EXPECT_EQ(body.colours[1], 8388608);
  EXPECT_EQ(body.radius_x, 15);

  d->uiDrawRounded = 0;
  renderer.forget();
  scene.frame();
  // Without rounding the body is still drawn as a rounded rectangle, with radius 0, so it keeps
  // its place at index 1.
  EXPECT_EQ(round_rects()[1].radius_x, 0);
}

}  // namespace
}  // namespace ui

namespace ui {
namespace {

TEST_F(DialogTest, ABackgroundRoutineDrawsInPlaceOfTheBody) {
  std::vector<std::vector<double>> calls;
  // The table maps a number to a drawing routine, and uiCustomDrawBack picks the entry. The
  // colours are stored as doubles so that one vector can hold a whole call.
  routines().background_routines[77] = [&](double x1, double y1, double x2, double y2, int c1, int c2) {
    calls.push_back({x1, y1, x2, y2, double(c1), double(c2)});
  };
  ui_dialog* d = make();
  d->uiCustomDrawBack = 77;
  show(d);
  renderer.forget();
  // The routine already ran during the frames of show(), so those calls are dropped and the single
  // frame that follows must add exactly one.
  calls.clear();
  frames(1);
  ASSERT_EQ(calls.size(), 1u);
  EXPECT_DOUBLE_EQ(calls[0][0], d->x);
  EXPECT_DOUBLE_EQ(calls[0][2], d->x + d->width());
  EXPECT_DOUBLE_EQ(calls[0][4], d->uiBackColor);
  // Its own shadow and body are not drawn: only the parts' rounded shapes remain.
  for (const ShapeDraw& s : round_rects()) EXPECT_FALSE(s.x1 == d->x + 3 && s.y1 == d->y + 3);
  // The routine holds a reference to the local calls vector, so it must leave the shared table
  // before this test returns.
  routines().background_routines.erase(77);
}

}  // namespace
}  // namespace ui
