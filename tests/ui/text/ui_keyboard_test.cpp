/*
 * Exercises the on-screen keyboard together with the edit boxes it serves. Focusing a box brings
 * the board up; a tap on a key goes to the board as a user event, and the board changes its own
 * state or passes the key on to the focused box. The board slides, and lifts controls it would
 * cover, over a number of frames, so the tests wait for a fixed count before they measure. A
 * hand-driven clock decides whether two taps on shift count as quick.
 */
#include "ui/text/ui_keyboard.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "platform/assets/asset_store.h"
#include "platform/render/recording_renderer.h"
#include "platform/scene/scene.h"
#include "platform/time/clock.h"
#include "ui/core/ui_button.h"
#include "ui/core/ui_button_ani.h"
#include "ui/text/text_entry.h"
#include "ui/text/ui_dialog.h"
#include "ui/text/ui_editbox.h"
#include "ui/text/ui_label.h"
#include "tests/ui/shared_assets.h"

namespace ui {
namespace {

using platform::ImageDraw;
using platform::ShapeDraw;
using platform::ShapeKind;

class KeyboardReceiver : public platform::Instance {
 public:
  using Base = platform::Instance;
  static constexpr std::string_view kind_name = "keyboard_test_receiver";
  // Event number and sender id of each notification, in order of arrival.
  std::vector<std::pair<int, InstanceId>> heard;
  void on_user(int n, InstanceId other) override { heard.emplace_back(n, other); }
};

// An 800 x 600 screen, the keyboard's reference size, so every measure is the unscaled one:
// the board is 270 high at y 330, letter keys 71 x 67.
class KeyboardTest : public ::testing::Test {
 protected:
  // The board has no usable key positions until its first step, so a frame runs before any test
  // starts.
  void SetUp() override {
    scene.set_clock(&clock);
    kb = scene.create<ui_keyboard>(0, 0);
    scene.frame();  // the first step lays the board out
  }
  // Leaves no keyboard request behind for the next test.
  void TearDown() override { set_keyboard_request(nullptr); }

  // At 300 wide the box contains the point 250 pixels in that focus() presses. The size takes
  // effect through apply_requested_size, once both fields are set.
  ui_editbox* make_box(double y, int tab_order = -1, double h = 40) {
    ui_editbox* b = scene.create<ui_editbox>(100, y);
    b->uiSetWidth = 300;
    b->uiSetHeight = h;
    b->apply_requested_size();
    b->uiTabOrder = tab_order;
    return b;
  }

  void frames(int n) {
    for (int i = 0; i < n; ++i) scene.frame();
  }
  // One frame sees the pointer down and the next sees it up; a click needs both.
  void press_at(double px, double py) {
    scene.input().press_pointer(px, py);
    scene.frame();
    scene.input().release_pointer(px, py);
    scene.frame();
  }
  // Focuses the box and waits until the board has slid in.
  void focus(ui_editbox* b) {
    press_at(b->x + 250, b->y + 10);
    // The board needs 20 frames to slide in. Controls that are lifted need 30, so tests with a
    // lift wait a little longer on top of this.
    frames(30);
  }
  ui_button_ani* key_of(InstanceId id) { return scene.find_as<ui_button_ani>(id); }
  ui_button_ani* letter(int row, int index) { return key_of(kb->letter_keys[row][index]); }
  // Finds a key by its present caption, so the result depends on the shift state: 'q' is found in
  // lower case, 'Q' only when shifted. Returns null if no key carries the character; row 0 is not
  // used.
  ui_button_ani* letter(char c) {
    for (int r = 1; r <= 3; ++r)
      for (InstanceId id : kb->letter_keys[r])
        if (ui_button_ani* k = key_of(id); k && k->uiTextValue == std::string(1, c)) return k;
    return nullptr;
  }
  // Press and release on the key; its click reaches the board a frame later.
  void tap(ui_button_ani* k) {
    // A missing key ends only this helper, not the calling test, which goes on with a failure
    // recorded.
    ASSERT_NE(k, nullptr);
    // Uses the key's current position and not its resting place, so a tap also hits while the
    // board is moving.
    press_at(k->x + k->width() / 2, k->y + k->height() / 2);
    scene.frame();
  }
  void tap(InstanceId id) { tap(key_of(id)); }
  void type(const std::string& s) {
    // The space key is not among the letter rows and has to be reached by its own id.
    for (char c : s) tap(c == ' ' ? key_of(kb->space_key) : letter(c));
  }
  // Shift taps half a second or more apart are slow, closer ones quick.
  void shift(bool quick = false) {
    // The steps of 0.1 and 0.6 seconds lie on either side of the half-second limit. No other
    // helper moves the clock, so the frames run in between do not count.
    clock.advance(quick ? 100000 : 600000);
    tap(kb->shift_key);
  }

  // The renderer is built from the metrics and the scene from the renderer, so they must be
  // declared in this order.
  platform::FixedWidthMetrics metrics{10, 20};
  platform::RecordingRenderer renderer{shared_assets(), metrics};
  platform::Scene scene{renderer, 800, 600};
  platform::ManualClock clock;
  ui_keyboard* kb = nullptr;
};

TEST_F(KeyboardTest, LaysOutTheBoardAtTheReferenceSize) {
  EXPECT_DOUBLE_EQ(kb->boardy, 330);
  EXPECT_DOUBLE_EQ(kb->boardh, 270);
  EXPECT_DOUBLE_EQ(kb->start_y, 330);
  EXPECT_DOUBLE_EQ(kb->width(), 800);
  EXPECT_DOUBLE_EQ(kb->height(), 270);
  // That is 10 pixels below the bottom edge of the 600 high screen.
  EXPECT_DOUBLE_EQ(kb->y, 610);  // parked below the screen
  EXPECT_EQ(kb->uiVisible, 0);
  EXPECT_EQ(kb->canfocus, 0);
  for (int r = 1; r <= 3; ++r) EXPECT_EQ(kb->letter_keys[r].size(), r == 1 ? 10u : 9u);
  // Ten and twice nine letter keys make 28; the six special keys bring it to 34.
  EXPECT_EQ(scene.all<ui_button_ani>().size(), 34u);

  // Index 0 is a filler, as rows count from 1. The first row starts 5 below the board's top at
  // 330, and the others follow 67 apart.
  const double row_top[] = {0, 335, 402, 469, 536};
  for (int r = 1; r <= 4; ++r) EXPECT_DOUBLE_EQ(kb->uiRowStartY[r], row_top[r]) << "row " << r;
  const double row_left[] = {0, 10, 30, 130};
  for (int r = 1; r <= 3; ++r) {
    std::string row;
    for (size_t i = 0; i < kb->letter_keys[r].size(); ++i) {
      ui_button_ani* k = letter(r, static_cast<int>(i));
      // Keys stand side by side without a gap: the third key of row 2 starts at 30 + 2 * 71 = 172.
      EXPECT_DOUBLE_EQ(k->start_x, row_left[r] + 71 * static_cast<double>(i));
      EXPECT_DOUBLE_EQ(k->start_y, row_top[r]);
      EXPECT_DOUBLE_EQ(k->width(), 71);
      EXPECT_DOUBLE_EQ(k->height(), 67);
      EXPECT_EQ(k->uiControlName, "key");
      EXPECT_EQ(k->uiAnchor, kb->id);
      EXPECT_EQ(k->canfocus, 0);
      EXPECT_EQ(k->uiTouchKey, 1);
      EXPECT_DOUBLE_EQ(k->uiBackScale, 0.85);
      // A lower depth is drawn further in front, so the letter rows lie before the special keys,
      // which sit at -99999.
      EXPECT_DOUBLE_EQ(k->depth, -99999 - r);
      row += k->uiTextValue;
    }
    // Read from left to right, the captions must spell out the row's own definition.
    EXPECT_EQ(row, kb->uiRow[r]);
  }

  struct Special {
    InstanceId id;
    std::string name;
    double x, y, w;
  };
  // Each y is the top of the row plus an inset. With an inset of 6, a key 55 high is centred in
  // its row of 67; the space key sits 2 below the row's top.
  const Special specials[] = {
      {kb->back_key, "back", 724, 335 + 6, 71},  {kb->shift_key, "shift", 3, 469 + 6, 110},
      {kb->space_key, "key", 150, 536 + 2, 500}, {kb->enter_key, "enter", 685, 402 + 6, 110},
      {kb->state_key, "state", 3, 536 + 6, 100}, {kb->hide_key, "hide", 720, 536 + 6, 78},
  };
  for (const Special& s : specials) {
    ui_button_ani* k = key_of(s.id);
    ASSERT_NE(k, nullptr) << s.name;
    EXPECT_EQ(k->uiControlName, s.name);
    EXPECT_DOUBLE_EQ(k->start_x, s.x) << s.name;
    EXPECT_DOUBLE_EQ(k->start_y, s.y) << s.name;
    EXPECT_DOUBLE_EQ(k->width(), s.w) << s.name;
    EXPECT_DOUBLE_EQ(k->height(), 55) << s.name;
    EXPECT_DOUBLE_EQ(k->depth, -99999) << s.name;
  }
  EXPECT_EQ(key_of(kb->state_key)->uiTextValue, "?123");
  EXPECT_EQ(key_of(kb->space_key)->uiTextValue, " ");
  EXPECT_EQ(key_of(kb->space_key)->uiTouchKey, 0);
  EXPECT_EQ(key_of(kb->hide_key)->uiDrawBackColor, 0);
}

TEST_F(KeyboardTest, FocusedEditBoxShowsTheBoardWithItsIconKeys) {
  ui_editbox* box = make_box(100);
  EXPECT_EQ(kb->uiVisible, 0);
  focus(box);
  EXPECT_EQ(box->isFocused, 1);
  EXPECT_EQ(kb->uiVisible, 1);
  EXPECT_NEAR(kb->y, 330, 1);  // the default slide stops one pixel short
  EXPECT_DOUBLE_EQ(kb->uiAlpha, 1);
  EXPECT_EQ(letter(1, 0)->uiVisible, 1);
  EXPECT_NEAR(letter(1, 0)->y, 335, 1);

  renderer.forget();
  scene.frame();
  bool board_drawn = false;
  // The board is recognised by its full screen width and its pair of colours, since a round
  // rectangle alone would not tell it from other controls.
  for (const ShapeDraw& s : renderer.shapes())
    if (s.kind == ShapeKind::round_rectangle && s.x2 - s.x1 == 800 && s.colours[0] == 16711680 &&
        s.colours[1] == 8388608)
      board_drawn = true;
  EXPECT_TRUE(board_drawn);
  std::vector<int> icons;
  for (const ImageDraw& d : renderer.images())
    if (d.image == 0) icons.push_back(d.frame);
  // Sorted so that the check does not depend on the order in which the keys are drawn.
  std::sort(icons.begin(), icons.end());
  EXPECT_EQ(icons, (std::vector<int>{4, 6, 7, 8}));
}

TEST_F(KeyboardTest, KeysTypeIntoTheFocusedBox) {
  ui_editbox* box = make_box(100);
  focus(box);
  type("hi yo");
  EXPECT_EQ(box->uiTextValue, "hi yo");
  // Two steps back remove "o" and "y" and stop at the space, which shows that the space key typed
  // a real character.
  tap(kb->back_key);
  tap(kb->back_key);
  EXPECT_EQ(box->uiTextValue, "hi ");
  EXPECT_EQ(box->isFocused, 1);  // keys never take the focus
  tap(kb->state_key);
  // The state key gives the same key objects new captions, so the first key of row 1 now carries
  // "1".
  tap(letter(1, 0));  // "1" in the symbols state
  EXPECT_EQ(box->uiTextValue, "hi 1");
}

// Key taps from lower case, with the state and the caption of the first key afterwards.
TEST_F(KeyboardTest, ShiftCapsLockAndSymbols) {
  enum Tap { slow_shift, quick_shift, letter_q, state };
  // One sequence of taps and its outcome. A state of 0 shows lower case, 1 capitals and 2 symbols;
  // caps tells whether the capitals are locked.
  struct Case {
    std::string what;
    std::vector<Tap> taps;
    int state, caps;
    std::string first_key;
  };
  // Caps lock is kept apart from the state. In "state key back to caps lock" the taps give state
  // 1, then the lock, then 2; the last tap returns to 1 because the lock is still set, where
  // without it the result would be 0.
  const Case cases[] = {
      {"one shift", {slow_shift}, 1, 0, "Q"},
      {"one shift then a letter", {slow_shift, letter_q}, 0, 0, "q"},
      {"double shift is caps lock", {slow_shift, quick_shift}, 1, 1, "Q"},
      {"caps lock survives letters", {slow_shift, quick_shift, letter_q, letter_q}, 1, 1, "Q"},
      {"slow shift ends caps lock", {slow_shift, quick_shift, slow_shift}, 0, 0, "q"},
      {"state key shows symbols", {state}, 2, 0, "1"},
      {"state key back to lower", {state, state}, 0, 0, "q"},
      {"state key back to caps lock", {slow_shift, quick_shift, state, state}, 1, 1, "Q"},
      {"shift from symbols", {state, slow_shift}, 0, 0, "q"},
      {"shifted to symbols", {slow_shift, state}, 2, 0, "1"},
  };
  ui_editbox* box = make_box(100);
  focus(box);
  // The cases share one board and one box, so all that a tap may have changed is reset first.
  // Without a reset of last_stime, a shift could be paired with the last one of the case before.
  for (const Case& c : cases) {
    kb->curState = 0;
    kb->cap_lock = 0;
    kb->last_stime = -1;
    box->uiTextValue.clear();
    std::string typed;
    for (Tap t : c.taps) {
      switch (t) {
        case slow_shift:
          shift(false);
          break;
        case quick_shift:
          shift(true);
          break;
        case letter_q:
          // The caption is read before the tap, because the tap can change it: after one shift the
          // key types "Q" and is labelled "q" again.
          typed += letter(1, 0)->uiTextValue;
          tap(letter(1, 0));
          break;
        case state:
          tap(kb->state_key);
          break;
      }
    }
    EXPECT_EQ(kb->curState, c.state) << c.what;
    EXPECT_EQ(kb->cap_lock, c.caps) << c.what;
    EXPECT_EQ(letter(1, 0)->uiTextValue, c.first_key) << c.what;
    EXPECT_EQ(box->uiTextValue, typed) << c.what;
  }
}

TEST_F(KeyboardTest, CapsLockDrawsShiftPressed) {
  ui_editbox* box = make_box(100);
  focus(box);
  shift();
  shift(true);
  frames(2);
  EXPECT_EQ(key_of(kb->shift_key)->drawpress, 1);
  // The second letter is found only because the lock outlasts the first; after a single shift the
  // captions would be back in lower case and the lookup for 'B' would fail.
  type("AB");  // the keys are labelled in capitals
  EXPECT_EQ(box->uiTextValue, "AB");
}

TEST_F(KeyboardTest, EnterMovesOnAndNotifiesTheOwner) {
  KeyboardReceiver* owner = scene.create<KeyboardReceiver>(0, 0);
  kb->uiEventObject = platform::kind_of<KeyboardReceiver>();
  kb->uiEventNum = 3;
  ui_editbox* first = make_box(100, 1);
  ui_editbox* second = make_box(160, 2);
  focus(first);
  // Enter has two effects: the focused box passes the focus on along the tab order, and the
  // board's target hears event 3 once, with the board as sender.
  tap(kb->enter_key);
  EXPECT_EQ(first->isFocused, 0);
  EXPECT_EQ(second->isFocused, 1);
  ASSERT_EQ(owner->heard.size(), 1u);
  EXPECT_EQ(owner->heard[0], std::make_pair(3, kb->id));
  // Leaves time for the board to start hiding if it took the change of box for a loss of focus.
  frames(5);
  EXPECT_EQ(kb->uiVisible, 1);  // still an edit box in focus
  type("x");
  EXPECT_EQ(second->uiTextValue, "x");
  EXPECT_EQ(first->uiTextValue, "");
}

TEST_F(KeyboardTest, HideKeyAndLostFocusHideTheBoard) {
  ui_editbox* box = make_box(100);
  focus(box);
  tap(kb->hide_key);
  frames(30);
  EXPECT_EQ(kb->uiVisible, 0);
  EXPECT_NEAR(kb->y, 610, 1);
  // The keys are controls of their own, so they have to be hidden along with the board.
  EXPECT_EQ(letter(1, 0)->uiVisible, 0);

  // Pressing the box again while it keeps the focus changes the focus, so it asks again.
  focus(box);
  EXPECT_EQ(kb->uiVisible, 1);
  // This point lies on no control, which takes the focus from the box; the board must notice and
  // leave without its hide key.
  press_at(700, 50);  // on no control: the focus goes
  frames(30);
  EXPECT_EQ(box->isFocused, 0);
  EXPECT_EQ(kb->uiVisible, 0);
}

// Hiding resets the symbols state to lower case but keeps a pending shift, so the board comes back
// with letters in either case.
TEST_F(KeyboardTest, ShiftSurvivesHidingButSymbolsDoNot) {
  ui_editbox* box = make_box(100);
  focus(box);
  shift();
  tap(kb->hide_key);
  frames(30);
  focus(box);
  EXPECT_EQ(kb->curState, 1);
  EXPECT_EQ(letter(1, 0)->uiTextValue, "Q");
  tap(kb->state_key);
  tap(kb->hide_key);
  frames(30);
  focus(box);
  EXPECT_EQ(kb->curState, 0);
  EXPECT_EQ(letter(1, 0)->uiTextValue, "q");
}

TEST_F(KeyboardTest, CoveredControlsAreLiftedAndPutBack) {
  ui_button* covered = scene.create<ui_button>(500, 450);  // 64 x 64
  ui_button* above = scene.create<ui_button>(500, 100);
  ui_editbox* box = make_box(400);
  focus(box);
  frames(5);  // the screen's controls move over 30 frames, the board over 20
  // The box's top lies 70 below the board's top at 330; adding its height of 40 and a gap of 50
  // gives 160. Its bottom then ends up at 280, and every control of the screen moves by the same
  // amount.
  EXPECT_DOUBLE_EQ(kb->guiSlide, 70 + 40 + 50);
  EXPECT_NEAR(box->y, 240, 1);
  EXPECT_NEAR(covered->y, 290, 1);
  EXPECT_NEAR(above->y, -60, 1);
  EXPECT_NEAR(kb->y, 330, 1);  // the board itself stays at the bottom
  // Lifted to 290 and 64 high, this button still reaches to 354, under the board, so it must not
  // react to presses meant for the keys. The other two lie clear of the board and keep the mouse.
  EXPECT_EQ(covered->uiMouseHandle, 0);
  EXPECT_EQ(above->uiMouseHandle, 1);
  EXPECT_EQ(box->uiMouseHandle, 1);
  EXPECT_EQ(key_of(kb->enter_key)->uiMouseHandle, 1);
  EXPECT_EQ(key_of(kb->shift_key)->uiMouseHandle, 1);

  const double lifted = box->y;
  tap(kb->hide_key);
  // Longer than the 30 frames the controls take to move back.
  frames(35);
  EXPECT_DOUBLE_EQ(kb->guiSlide, 0);
  EXPECT_NEAR(box->y, lifted + 160, 1);
  EXPECT_NEAR(covered->y, 450, 2);
  EXPECT_EQ(covered->uiMouseHandle, 1);
}

TEST_F(KeyboardTest, AHideDuringTheLiftPutsEveryControlBackWhereItStarted) {
  // With the board moving for 20 frames and the controls for 30, the first three counts hide it in
  // the middle of both movements, and 40 hides it after they have ended.
  for (int lift_frames : {1, 6, 14, 40}) {
    SCOPED_TRACE(lift_frames);
    ui_button* covered = scene.create<ui_button>(500, 450);
    ui_button* above = scene.create<ui_button>(500, 100);
    ui_editbox* box = make_box(400);
    // Not focus(), which would wait until the board is in and miss the middle of the movement.
    press_at(box->x + 250, box->y + 10);
    frames(lift_frames);
    ASSERT_EQ(kb->uiVisible, 1);
    tap(kb->hide_key);
    frames(40);
    // Tight on purpose: a part-way lift that is undone by the full distance, or twice, would leave
    // the control visibly off.
    EXPECT_NEAR(box->y, 400, 1e-6);
    EXPECT_NEAR(covered->y, 450, 1e-6);
    EXPECT_NEAR(above->y, 100, 1e-6);
    EXPECT_EQ(covered->uiMouseHandle, 1);
    // The board stays for the next round, but the controls are made anew at the same places, so
    // the old ones must be gone.
    for (ui_defaults* c : std::initializer_list<ui_defaults*>{covered, above, box})
      scene.destroy(c);
    frames(1);
  }
}

TEST_F(KeyboardTest, ItServesTheFieldsOfAModalDialogLikeAnyEditBox) {
  ui_button* outside = scene.create<ui_button>(500, 100);
  ui_dialog* d = scene.create<ui_dialog>(0, 0);
  d->uiDialogWidth = 400;
  d->uiDialogPosX = 200;
  d->uiDialogPosY = 350;  // its field would lie under the board
  scene.find_as<ui_label>(d->uiTitle)->uiTextValue = "Sign in";
  ui_editbox* field = scene.find_as<ui_editbox>(d->uiEditBox1);
  field->uiTextLabel = "Name";
  ui_button_ani* ok = scene.find_as<ui_button_ani>(d->uiButtons1);
  ok->uiTextValue = "OK";
  d->uiShowDialog = 1;
  // Lets the dialog settle, so that the positions taken next are its resting ones.
  frames(15);
  const double dialog_y = d->y, field_y = field->y, ok_y = ok->y;
  // Makes sure there is something to lift: a field ending above 330 would let the checks below
  // pass without any movement.
  ASSERT_GT(field_y + field->height(), 330);

  press_at(field->x + 10, field->y + 10);
  frames(40);
  ASSERT_EQ(kb->uiVisible, 1);
  EXPECT_LE(field->y + field->height(), 330) << "lifted clear of the board";
  // Field and dialog must move by the same distance, or the field would slide out of its dialog.
  EXPECT_NEAR(d->y - dialog_y, field->y - field_y, 1e-9) << "the dialog goes up with it";
  EXPECT_EQ(outside->uiMouseHandle, 0) << "the dialog still holds the rest of the screen";
  // The open dialog takes the mouse from other controls, but the board's keys have to keep it and
  // be drawn in front, or the field could not be typed into.
  for (InstanceId k : {kb->space_key, kb->shift_key, kb->enter_key, kb->state_key, kb->hide_key,
                       kb->back_key, kb->letter_keys[1][0]}) {
    EXPECT_EQ(key_of(k)->uiMouseHandle, 1) << key_of(k)->uiControlName;
    EXPECT_LT(key_of(k)->depth, d->depth) << "drawn in front of the dialog";
  }
  EXPECT_LT(kb->depth, d->depth);

  type("ab c");
  EXPECT_EQ(field->uiTextValue, "ab c");
  tap(kb->shift_key);
  // The shift tap has relabelled the keys, so the lookup now needs the capital.
  type("D");  // the shifted key
  EXPECT_EQ(field->uiTextValue, "ab cD");

  tap(kb->hide_key);
  frames(40);
  EXPECT_EQ(kb->uiVisible, 0);
  EXPECT_NEAR(d->y, dialog_y, 1e-6);
  EXPECT_NEAR(field->y, field_y, 1e-6);
  EXPECT_NEAR(ok->y, ok_y, 1e-6);
  EXPECT_EQ(ok->uiMouseHandle, 1);
  EXPECT_EQ(field->uiMouseHandle, 1);
  // The dialog must still work after being moved and put back: its button reports result 1, and
  // the control outside gets the mouse again.
  press_at(ok->x + 10, ok->y + 10);
  frames(3);
  EXPECT_EQ(d->uiDialogResult, 1);
  EXPECT_EQ(outside->uiMouseHandle, 1);
}

TEST_F(KeyboardTest, BoxAboveTheBoardLiftsNothing) {
  // Lies under the board. As the box needs no lift this button stays where it is, and only its
  // mouse handling is switched off until the board is hidden.
  ui_button* other = scene.create<ui_button>(500, 450);
  ui_editbox* box = make_box(300);
  focus(box);
  EXPECT_DOUBLE_EQ(kb->guiSlide, 0);
  EXPECT_DOUBLE_EQ(box->y, 300);
  EXPECT_DOUBLE_EQ(other->y, 450);
  EXPECT_EQ(other->uiMouseHandle, 0);  // under the board
  tap(kb->hide_key);
  frames(35);
  EXPECT_DOUBLE_EQ(box->y, 300);
  EXPECT_DOUBLE_EQ(other->y, 450);
  EXPECT_EQ(other->uiMouseHandle, 1);
}

TEST_F(KeyboardTest, BoardBackgroundNeitherTypesNorTakesTheFocus) {
  ui_editbox* box = make_box(100);
  focus(box);
  box->uiTextValue = "abc";
  // The board starts at x 0 and its first key at 10, so this press meets the board but no key.
  // Unlike a press on the empty screen, it must not take the focus from the box.
  press_at(5, 340);  // left of the first key of row 1
  frames(3);
  EXPECT_EQ(box->uiTextValue, "abc");
  EXPECT_EQ(box->isFocused, 1);
  EXPECT_EQ(kb->uiVisible, 1);
}

TEST_F(KeyboardTest, KeyWithoutAFocusedBoxIsIgnored) {
  ui_editbox* box = make_box(100);
  box->uiTextValue = "abc";
  // Sends what the board would get from a key's click, without a press. Even shift, which changes
  // only the board, has no effect while no box has the focus.
  scene.user_event(kb, 0, kb->back_key);
  scene.user_event(kb, 0, kb->shift_key);
  EXPECT_EQ(box->uiTextValue, "abc");
  EXPECT_EQ(kb->curState, 0);
}

TEST_F(KeyboardTest, BoxFocusedDuringTheSlideOutKeepsTheBoard) {
  ui_editbox* first = make_box(100);
  ui_editbox* second = make_box(200);
  focus(first);
  press_at(700, 50);  // the board starts to slide away
  // Only a small part of the slide, so the new request arrives while the board is still on its way
  // out.
  frames(2);
  press_at(second->x + 10, second->y + 10);
  frames(40);
  EXPECT_EQ(second->isFocused, 1);
  // The later request has to win: an unfinished slide-out must neither hide the board at its end
  // nor leave it half faded.
  EXPECT_EQ(kb->uiVisible, 1);
  EXPECT_NEAR(kb->y, 330, 1);
  EXPECT_DOUBLE_EQ(kb->uiAlpha, 1);
}

TEST_F(KeyboardTest, DestroyingTheBoardTakesItsKeys) {
  // The board is responsible for its keys. They are the only buttons of this kind in the scene, so
  // none may remain.
  scene.destroy(kb);
  scene.frame();
  EXPECT_TRUE(scene.all<ui_button_ani>().empty());
}

TEST_F(KeyboardTest, ScaledLayoutOnThePhoneScreen) {
  // Without a given size the scene is 768 by 1280. The two axes scale apart, by 0.96 across and by
  // about 2.13 down, which makes the board 576 high with its top at 704.
  platform::Scene phone{renderer};
  ui_keyboard* k = phone.create<ui_keyboard>(0, 0);
  phone.frame();
  EXPECT_DOUBLE_EQ(k->xfc, 768.0 / 800);
  EXPECT_DOUBLE_EQ(k->boardh, 270 * 1280.0 / 600);
  EXPECT_DOUBLE_EQ(k->boardy, 1280 - k->boardh);
  ui_button_ani* q = phone.find_as<ui_button_ani>(k->letter_keys[1][0]);
  EXPECT_DOUBLE_EQ(q->width(), 68);  // (768 - 9.6) div 11
  EXPECT_DOUBLE_EQ(q->height(), 144);
  ui_button_ani* back = phone.find_as<ui_button_ani>(k->back_key);
  // The same rule gives 724 at the reference size: 805 - 71 - 10. Here the positions scale by
  // 0.96, while the key's width is the already rounded 68, which yields 695.2.
  EXPECT_DOUBLE_EQ(back->start_x, 805 * 0.96 - 68 - 10 * 0.96);
  // Every key lies on the screen, the bottom row too.
  for (ui_button_ani* key : phone.all<ui_button_ani>()) {
    // Checks the resting positions, because the board itself is still parked below the screen at
    // this point.
    EXPECT_GE(key->start_y, k->boardy) << key->uiControlName;
    EXPECT_LE(key->start_y + key->height(), 1280) << key->uiControlName;
  }
}

}  // namespace
}  // namespace ui
