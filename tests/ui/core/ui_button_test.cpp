/*
 * Runs ui_button in a Scene whose renderer and audio only record, then checks what was heard,
 * played and drawn. The fixture feeds pointer or text input and runs a frame; the button handles
 * it there, and a later frame delivers the click to a receiver that logs it. Input, click and
 * drawing all hang on frames, so the tests count frames exactly and one extra scene.frame() shifts
 * the results. Drawing tests call renderer.forget() before the frame they examine. Loops that put
 * several buttons in one place destroy each before creating the next.
 */
#include "ui/core/ui_button.h"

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

using platform::ShapeDraw;
using platform::ShapeKind;

// Stands in for the app's controller: remembers every notification and, when asked, destroys
// the control that sent it (as the controller does with the resubmit button).
class ButtonReceiver : public platform::Instance {
 public:
  using Base = platform::Instance;
  static constexpr std::string_view kind_name = "button_test_receiver";
  struct Heard {
    int event;
    InstanceId other;
  };
  std::vector<Heard> heard;
  bool destroy_sender = false;
  void on_user(int n, InstanceId other) override {
    // Logged before the destroy below, so a notification counts even when it ends its sender.
    heard.push_back({n, other});
    // The sender is still in the middle of its own click here, which is the situation
    // ReceiverDestroyingTheButtonLetsTheClickFinish relies on.
    if (destroy_sender) scene().destroy(other);
  }
};

// Shared fixture. The receiver is created in the constructor, before the buttons of a test, and
// make_button points them at its kind. The frame rate is a parameter because the length of a press
// flash depends on it.
class ButtonTest : public ::testing::Test {
 protected:
  explicit ButtonTest(int frame_rate = 30)
      : renderer(shared_assets(), metrics), scene(renderer, 768, 1280, frame_rate) {
    scene.set_audio(&audio);
    receiver = scene.create<ButtonReceiver>(0, 0);
  }

  // A 64 by 64 button at (100, 100) that notifies the receiver and clicks with sound 0.
  ui_button* make_button(double bx = 100, double by = 100) {
    ui_button* b = scene.create<ui_button>(bx, by);
    b->uiEventObject = platform::kind_of<ButtonReceiver>();
    b->uiClickSound = 0;
    return b;
  }
  // Input is queued first and the frame run second, so the press has been handled and drawn when
  // this returns. The other pointer helpers work the same way.
  void press(double px, double py) {
    scene.input().press_pointer(px, py);
    scene.frame();
  }
  // Moves the pointer without touching its pressed state: after press() this is a drag.
  void hold_at(double px, double py) {
    scene.input().move_pointer(px, py);
    scene.frame();
  }
  void release(double px, double py) {
    scene.input().release_pointer(px, py);
    scene.frame();
  }
  // Takes two frames, one for the press and one for the release. The click has not arrived yet
  // when this returns, so callers run at least one more frame before they expect it.
  void tap(double px, double py) {
    press(px, py);
    release(px, py);
  }
  void frames(int n) {
    for (int i = 0; i < n; ++i) scene.frame();
  }
  // Counts what the fixture's own receiver heard, from whichever button sent it. Notifications to
  // further receivers are not included.
  size_t clicks() const { return receiver->heard.size(); }
  // Keeps the order of drawing, on which the tests index: for a raised button with a filled face,
  // element 0 is the shadow and element 1 the face.
  std::vector<ShapeDraw> round_rects() const {
    std::vector<ShapeDraw> out;
    for (const ShapeDraw& s : renderer.shapes())
      if (s.kind == ShapeKind::round_rectangle) out.push_back(s);
    return out;
  }

  platform::FixedWidthMetrics metrics{10, 20};
  platform::RecordingRenderer renderer;
  platform::Scene scene;
  platform::RecordingAudio audio;
  ButtonReceiver* receiver = nullptr;
};

// --- when a click arrives ---

struct ClickTiming {
  const char* name;
  int frame_rate;
  int press_flash;
  // Counted from the frame that handled the release, up to and including the one that delivers the
  // click.
  int frames_after_release;
};

class ButtonClickTiming : public ButtonTest, public ::testing::WithParamInterface<ClickTiming> {
 protected:
  // GetParam() is static in GoogleTest, so it can be called here although the WithParamInterface
  // base is not constructed yet.
  ButtonClickTiming() : ButtonTest(GetParam().frame_rate) {}
};

TEST_P(ButtonClickTiming, ClickArrivesAfterTheRelease) {
  ui_button* b = make_button();
  b->uiPressFlash = GetParam().press_flash;
  tap(120, 120);
  // Checks the frames before the expected one. With frames_after_release at 1 the loop does not
  // run, and the frame after it must bring the click at once.
  for (int i = 1; i < GetParam().frames_after_release; ++i) {
    scene.frame();
    ASSERT_EQ(clicks(), 0u) << "clicked early, " << i << " frames after the release";
    EXPECT_EQ(b->drawpress, 1) << "a pending click is drawn pressed";
  }
  scene.frame();
  ASSERT_EQ(clicks(), 1u);
  EXPECT_EQ(receiver->heard[0].event, 0);
  EXPECT_EQ(receiver->heard[0].other, b->id);
  EXPECT_EQ(b->drawpress, 0);
  EXPECT_EQ(b->uiFlashButton, 0);
  ASSERT_EQ(audio.played.size(), 1u);
  EXPECT_EQ(audio.played[0].sound, 0);
  frames(15);
  EXPECT_EQ(clicks(), 1u) << "one tap, one click";
}

// The flash holds a click back for a third of a second whatever the frame rate: 10 frames at 30
// per second, 20 at 60. Without it the wait is one frame at both rates. The names become part of
// the test names, where GoogleTest accepts only letters, digits and underscores, without
// duplicates.
INSTANTIATE_TEST_SUITE_P(Timings, ButtonClickTiming,
                         ::testing::Values(ClickTiming{"plain", 30, 0, 1},
                                           ClickTiming{"flash", 30, 1, 10},
                                           ClickTiming{"flash_at_60fps", 60, 1, 20},
                                           ClickTiming{"plain_at_60fps", 60, 0, 1}),
                         [](const auto& info) { return std::string(info.param.name); });

// The first click would be due 10 frames after the first release. Three idle frames and the two of
// the second tap use up 5, so without a restart it would show within the 9 frames that must stay
// silent. The tenth frame after the second release brings the single click.
TEST_F(ButtonTest, SecondReleaseWhileAClickIsPendingRestartsTheWaitAndClicksOnce) {
  ui_button* b = make_button();
  b->uiPressFlash = 1;
  tap(120, 120);
  frames(3);
  tap(120, 120);
  frames(9);
  EXPECT_EQ(clicks(), 0u);
  frames(1);
  EXPECT_EQ(clicks(), 1u);
  frames(20);
  EXPECT_EQ(clicks(), 1u);
}

// --- which presses and releases click ---

TEST_F(ButtonTest, ReleaseOutsideTheBoxDoesNotClick) {
  ui_button* b = make_button();
  press(120, 120);
  EXPECT_EQ(b->drawpress, 1);
  release(300, 300);
  // Longer than the 10 frames a flashing click would wait at this frame rate, so a late click
  // would also be noticed.
  frames(15);
  EXPECT_EQ(clicks(), 0u);
  EXPECT_EQ(b->drawpress, 0);
  EXPECT_EQ(b->hasfocus, 0);
}

TEST_F(ButtonTest, DragOffAndBackOnThenReleaseClicks) {
  ui_button* b = make_button();
  press(120, 120);
  hold_at(300, 300);
  EXPECT_EQ(b->drawpress, 0) << "drawn up while the pointer is away";
  hold_at(130, 130);
  EXPECT_EQ(b->drawpress, 1);
  EXPECT_EQ(b->hasfocus, 1);
  release(130, 130);
  frames(1);
  EXPECT_EQ(clicks(), 1u);
}

// The flag is off only during the frame of the release, so the button never hears the pointer go
// up. Once it listens again it must not carry on with the old press: it has to drop both its
// pressed look and its focus, and no click may follow.
TEST_F(ButtonTest, APressEndsWhenTheButtonStopsListeningBeforeTheRelease) {
  struct Case {
    const char* name;
    // Pointer to a member of ui_defaults, applied to the button as b->*k.flag, so one loop can
    // switch three different settings.
    int ui_defaults::*flag;
  };
  const Case cases[] = {{"disabled", &ui_defaults::uiEnabled},
                        {"hidden", &ui_defaults::uiVisible},
                        {"deaf to the pointer", &ui_defaults::uiMouseHandle}};
  for (const Case& k : cases) {
    SCOPED_TRACE(k.name);
    ui_button* b = make_button();
    press(120, 120);
    b->*k.flag = 0;
    release(120, 120);  // it hears nothing now
    b->*k.flag = 1;
    renderer.forget();
    frames(1);
    EXPECT_EQ(b->drawpress, 0);
    EXPECT_EQ(b->hasfocus, 0);
    const auto rects = round_rects();
    ASSERT_EQ(rects.size(), 2u);
    // The face is back at its own x of 100; a pressed one would start at 103.
    EXPECT_DOUBLE_EQ(rects[1].x1, 100) << "drawn up";
    frames(2);
    EXPECT_EQ(clicks(), 0u);
    scene.destroy(b);
  }
}

// With uiEnforceFocus on, a release clicks only if the press began on the same button. With it
// off, releasing over the button is enough. Both cases draw the button pressed while the pointer
// is held over it, so the pressed look alone does not promise a click.
TEST_F(ButtonTest, PressThatBeganElsewhereDoesNotClickUnlessFocusIsNotEnforced) {
  for (int enforce : {1, 0}) {
    SCOPED_TRACE(enforce);
    receiver->heard.clear();
    ui_button* b = make_button();
    ui_button* other = make_button(300, 100);
    b->uiEnforceFocus = enforce;
    // The button covers x 100 to 164 and the other one 300 to 364, so 10 hits neither and 320 hits
    // the other.
    for (double start_x : {10.0, 320.0}) {  // an empty spot, then another button
      press(start_x, 120);
      hold_at(120, 120);
      EXPECT_EQ(b->drawpress, 1) << "drawn pressed while held over it";
      release(120, 120);
      frames(2);
      // Both buttons notify the same receiver, so a zero here also shows that the other button,
      // left before the release, did not click.
      EXPECT_EQ(clicks(), enforce ? 0u : 1u) << "press began at x " << start_x;
      receiver->heard.clear();
    }
    scene.destroy(b);
    scene.destroy(other);
  }
}

// Locking blocks the pressed look, the click and its sound, but not the focus, which moves to the
// button as on a normal press.
TEST_F(ButtonTest, LockedButtonTakesTheFocusButNeverLooksPressedNorClicks) {
  ui_button* b = make_button();
  b->uiButtonLocked = 1;
  press(120, 120);
  EXPECT_EQ(b->isFocused, 1);
  EXPECT_EQ(b->uiFocusID, b->id);
  EXPECT_EQ(b->drawpress, 0);
  hold_at(125, 125);
  EXPECT_EQ(b->drawpress, 0);
  release(125, 125);
  frames(15);
  EXPECT_EQ(clicks(), 0u);
  EXPECT_TRUE(audio.played.empty());
}

struct Deaf {
  const char* name;
  int enabled, mouse_handle, visible;
};

class DeafButton : public ButtonTest, public ::testing::WithParamInterface<Deaf> {};

// One flag is off in each case, and either input route must fail: a tap inside the box and the
// shortcut character. Both are sent before the wait, so a click from either one would break the
// count.
TEST_P(DeafButton, IgnoresTapsAndKeepsNoFocus) {
  ui_button* b = make_button();
  b->uiEnabled = GetParam().enabled;
  b->uiMouseHandle = GetParam().mouse_handle;
  b->uiVisible = GetParam().visible;
  b->uiClickOnChar = "p";
  press(120, 120);
  EXPECT_EQ(b->drawpress, 0);
  EXPECT_EQ(b->isFocused, 0);
  release(120, 120);
  scene.input().type_text("p");
  frames(15);
  EXPECT_EQ(clicks(), 0u);
  EXPECT_TRUE(audio.played.empty());
}

INSTANTIATE_TEST_SUITE_P(States, DeafButton,
                         ::testing::Values(Deaf{"disabled", 0, 1, 1},
                                           Deaf{"modal_elsewhere", 1, 0, 1},
                                           Deaf{"hidden", 1, 1, 0}),
                         [](const auto& info) { return std::string(info.param.name); });

// The first frame takes in the character as it would a release, and the second delivers the click.
// The shortcut is set as "p" and typed as "P", so the comparison ignores case.
TEST_F(ButtonTest, ShortcutCharacterClicksThroughTheSameWaitInAnyCase) {
  ui_button* b = make_button();
  b->uiClickOnChar = "p";
  scene.input().type_text("P");
  scene.frame();
  EXPECT_EQ(clicks(), 0u);
  scene.frame();
  ASSERT_EQ(clicks(), 1u);
  EXPECT_EQ(receiver->heard[0].other, b->id);
}

// --- notification ---

TEST_F(ButtonTest, ReceiverDestroyingTheButtonLetsTheClickFinish) {
  ui_button* b = make_button();
  // Copied now because the button is destroyed during its click and must not be read through b
  // afterwards.
  const InstanceId id = b->id;
  receiver->destroy_sender = true;
  tap(120, 120);
  scene.frame();
  ASSERT_EQ(clicks(), 1u);
  EXPECT_EQ(audio.played.size(), 1u) << "the click sound still plays";
  EXPECT_EQ(scene.find(id), nullptr);
  frames(3);
  EXPECT_EQ(clicks(), 1u);
}

// uiEventObject holds a kind rather than one instance, so a receiver created later by the test is
// notified as well. uiEventNum arrives as the event number, and other is the id of the button.
TEST_F(ButtonTest, EveryReceiverInstanceHearsTheChosenEvent) {
  ButtonReceiver* second = scene.create<ButtonReceiver>(0, 0);
  ui_button* b = make_button();
  b->uiEventNum = 3;
  tap(120, 120);
  scene.frame();
  ASSERT_EQ(receiver->heard.size(), 1u);
  ASSERT_EQ(second->heard.size(), 1u);
  EXPECT_EQ(receiver->heard[0].event, 3);
  EXPECT_EQ(second->heard[0].other, b->id);
}

// Notification is separate from the rest of the click: when the target matches no kind, the sound
// still plays and the toggle still changes state.
TEST_F(ButtonTest, TargetsThatNameNoKindNotifyNobodyButStillSoundAndToggle) {
  // The plain button wants an object kind; naming one instance sends nothing.
  for (int target : {-4, receiver->id}) {
    SCOPED_TRACE(target);
    audio.played.clear();
    ui_button* b = make_button();
    b->uiEventObject = target;
    b->uiIsToggle = 1;
    tap(120, 120);
    scene.frame();
    EXPECT_EQ(clicks(), 0u);
    EXPECT_EQ(audio.played.size(), 1u);
    EXPECT_EQ(b->uiButtonState, 1);
    scene.destroy(b);
  }
}

// --- toggle and radio group ---

TEST_F(ButtonTest, ToggleFlipsAtEveryClick) {
  ui_button* b = make_button();
  b->uiIsToggle = 1;
  for (int expected : {1, 0, 1}) {
    tap(120, 120);
    scene.frame();
    EXPECT_EQ(b->uiButtonState, expected);
  }
  EXPECT_EQ(clicks(), 3u);
}

// A click puts the member down and raises the others of the same group number. Neither a nor c is
// a toggle, so belonging to a group is enough to latch a button. The button in group 2 starts down
// and must stay so throughout.
TEST_F(ButtonTest, RadioGroupLeavesExactlyTheClickedMemberDown) {
  ui_button* a = make_button(0, 300);
  ui_button* b = make_button(100, 300);
  ui_button* c = make_button(200, 300);
  ui_button* elsewhere = make_button(300, 300);
  for (ui_button* m : {a, b, c}) m->uiButtonGroup = 1;
  elsewhere->uiButtonGroup = 2;
  elsewhere->uiButtonState = 1;
  b->uiIsToggle = 1;  // a down toggle in a group stays down when clicked again

  // Captures by reference, so each call reads the states as they are at that moment, in the order
  // a, b, c, elsewhere.
  const auto states = [&] {
    return std::vector<int>{a->uiButtonState, b->uiButtonState, c->uiButtonState,
                            elsewhere->uiButtonState};
  };
  tap(20, 320);
  scene.frame();
  EXPECT_EQ(states(), (std::vector<int>{1, 0, 0, 1}));
  tap(120, 320);
  scene.frame();
  EXPECT_EQ(states(), (std::vector<int>{0, 1, 0, 1}));
  // Second click on b, which is already down. A toggle outside a group would go up here; in a
  // group that would leave no member down.
  tap(120, 320);
  scene.frame();
  EXPECT_EQ(states(), (std::vector<int>{0, 1, 0, 1}));
  tap(220, 320);
  scene.frame();
  EXPECT_EQ(states(), (std::vector<int>{0, 0, 1, 1}));
}

// --- buttons the app creates while running ---

TEST_F(ButtonTest, CreatedBelowItsPlaceItSlidesUpAtItsRequestedSizeAndAnswersTapsThere) {
  // The code log's PLAY NOW: created 800 px below its place, sized and moved by the base pass.
  ui_button* b = make_button(15, 1290);
  b->uiSetWidth = 740;
  b->uiSetHeight = 110;
  b->uiMoveX = 15;
  b->uiMoveY = 490;
  b->uiAniMove = 1;
  // The requested size is in force after a single frame, while the move is still under way.
  scene.frame();
  EXPECT_DOUBLE_EQ(b->width(), 740);
  EXPECT_DOUBLE_EQ(b->height(), 110);
  frames(40);
  EXPECT_DOUBLE_EQ(b->x, 15);
  EXPECT_NEAR(b->y, 490, 1) << "the default move curve stops a pixel short";
  // Inside the final box, x 15 to 755 and y 490 to 600. A box of the default 64 px would end at x
  // 79, so this tap also proves that the requested size is the one that takes taps.
  tap(700, 540);
  scene.frame();
  EXPECT_EQ(clicks(), 1u);
}

// --- drawing ---

TEST_F(ButtonTest, UpButtonDrawsShadowShadedFaceAndCentredCaption) {
  ui_button* b = make_button();
  b->uiTextValue = "OK";
  b->uiFont = 7;
  renderer.forget();
  scene.frame();
  const auto rects = round_rects();
  ASSERT_EQ(rects.size(), 2u);
  EXPECT_DOUBLE_EQ(rects[0].x1, 103);
  EXPECT_DOUBLE_EQ(rects[0].y1, 103);
  EXPECT_DOUBLE_EQ(rects[0].x2, 167);
  EXPECT_DOUBLE_EQ(rects[0].y2, 167);
  EXPECT_EQ(rects[0].colours[0], kGrey);
  EXPECT_FALSE(rects[0].outline);
  EXPECT_DOUBLE_EQ(rects[1].x1, 100);
  EXPECT_DOUBLE_EQ(rects[1].y2, 164);
  EXPECT_EQ(rects[1].colours[0], kNavy) << "centre";
  EXPECT_EQ(rects[1].colours[1], kBlue) << "edge";
  EXPECT_DOUBLE_EQ(rects[1].radius_x, 15);
  const auto texts = renderer.texts();
  ASSERT_EQ(texts.size(), 1u);
  EXPECT_EQ(texts[0].text, "OK");
  EXPECT_EQ(texts[0].font, 7);
  EXPECT_EQ(texts[0].halign, platform::HAlign::center);
  EXPECT_DOUBLE_EQ(texts[0].x, 132);
  EXPECT_DOUBLE_EQ(texts[0].y, 122);  // (64 - 20) div 2 below the top
  EXPECT_EQ(texts[0].colours[0], kWhite);
  EXPECT_DOUBLE_EQ(texts[0].alpha, 1);
}

// Face and caption both move by the 3 px of the shadow offset, the caption from (132, 122) to
// (135, 125). Centre and edge take the same colour, so the pressed face has no shading.
TEST_F(ButtonTest, PressedFaceMovesOntoItsShadowInTheDownColour) {
  ui_button* b = make_button();
  b->uiTextValue = "OK";
  press(120, 120);
  renderer.forget();
  hold_at(120, 120);
  const auto rects = round_rects();
  ASSERT_EQ(rects.size(), 2u);
  EXPECT_EQ(rects[0].colours[0], kGrey) << "an unlatched button keeps its shadow";
  EXPECT_DOUBLE_EQ(rects[1].x1, 103);
  EXPECT_DOUBLE_EQ(rects[1].y1, 103);
  EXPECT_EQ(rects[1].colours[0], kGreen);
  EXPECT_EQ(rects[1].colours[1], kGreen);
  const auto texts = renderer.texts();
  ASSERT_EQ(texts.size(), 1u);
  EXPECT_DOUBLE_EQ(texts[0].x, 135);
  EXPECT_DOUBLE_EQ(texts[0].y, 125);
}

// A latched button loses its shadow, unlike one that is merely held, so the face is the single
// rectangle and sits at index 0.
TEST_F(ButtonTest, DownToggleIsDrawnDownWithoutShadow) {
  ui_button* b = make_button();
  b->uiIsToggle = 1;
  tap(120, 120);
  scene.frame();
  ASSERT_EQ(b->uiButtonState, 1);
  renderer.forget();
  scene.frame();
  const auto rects = round_rects();
  ASSERT_EQ(rects.size(), 1u);
  EXPECT_DOUBLE_EQ(rects[0].x1, 103);
  EXPECT_EQ(rects[0].colours[0], kGreen);
}

// An edge colour of 0 stands for "same as the centre": the face is then orange at both ends of the
// shading.
TEST_F(ButtonTest, ZeroEdgeColourGivesASolidFace) {
  ui_button* b = make_button();
  b->uiBackColor = kOrange;
  b->uiBackColor2 = 0;
  renderer.forget();
  scene.frame();
  const auto rects = round_rects();
  ASSERT_EQ(rects.size(), 2u);
  EXPECT_EQ(rects[1].colours[0], kOrange);
  EXPECT_EQ(rects[1].colours[1], kOrange);
}

TEST_F(ButtonTest, OutlineFaceHasNoShadow) {
  ui_button* b = make_button();
  b->uiDrawOutline = 1;
  renderer.forget();
  scene.frame();
  const auto rects = round_rects();
  ASSERT_EQ(rects.size(), 1u);
  EXPECT_TRUE(rects[0].outline);
}

// The game screen's PLAY NOW: image stretched over the button, no back colour, pressed tint.
class PlayNowButton : public ButtonTest {
 protected:
  ui_button* make_play_now() {
    ui_button* b = make_button();
    b->uiTextValue = "PLAY NOW";
    b->uiButtonSprite = 6;
    b->uiSpriteScale = 0;
    b->uiDrawBackColor = 0;
    b->uiBackColor = kOrange;
    b->uiFont = 6;
    b->uiSetWidth = 287;
    b->uiSetHeight = 119;
    return b;
  }
  // Checks the one image drawn. The size is constant, 2 px less each way than the 287 by 119
  // button, so with x at 102 the image ends at 387, the button's right edge. Scales are multiplied
  // by the art's size to compare pixels, whatever that size is.
  void expect_image_at(double ix, double iy, int tint, double alpha) {
    const auto images = renderer.images();
    ASSERT_EQ(images.size(), 1u);
    const platform::ImageAsset* art = shared_assets().image(6);
    ASSERT_NE(art, nullptr);
    EXPECT_EQ(images[0].image, 6);
    EXPECT_FALSE(images[0].use_origin);
    EXPECT_DOUBLE_EQ(images[0].x, ix);
    EXPECT_DOUBLE_EQ(images[0].y, iy);
    EXPECT_DOUBLE_EQ(images[0].xscale * art->width, 285);
    EXPECT_DOUBLE_EQ(images[0].yscale * art->height, 117);
    EXPECT_EQ(images[0].tint, tint);
    EXPECT_DOUBLE_EQ(images[0].alpha, alpha);
  }
};

TEST_F(PlayNowButton, UpDrawsTheImageInsetByTwoAndTheCaptionWithoutShapes) {
  ui_button* b = make_play_now();
  renderer.forget();
  scene.frame();
  EXPECT_DOUBLE_EQ(b->width(), 287);
  EXPECT_DOUBLE_EQ(b->height(), 119);
  EXPECT_TRUE(round_rects().empty());
  expect_image_at(102, 102, kWhite, 1);
  const auto texts = renderer.texts();
  ASSERT_EQ(texts.size(), 1u);
  EXPECT_EQ(texts[0].text, "PLAY NOW");
  EXPECT_EQ(texts[0].font, 6);
  // 143 is 287 div 2: half of an odd width is rounded down.
  EXPECT_DOUBLE_EQ(texts[0].x, 100 + 143);
  EXPECT_DOUBLE_EQ(texts[0].y, 100 + 49);  // (119 - 20) div 2
}

TEST_F(PlayNowButton, PressedTintsTheImageWithTheBackColourAndShiftsIt) {
  make_play_now();
  // Gives the button its 287 by 119 size before the press. The point (200, 150) lies outside the
  // default box, which ends at x 164.
  scene.frame();
  press(200, 150);
  renderer.forget();
  hold_at(200, 150);
  // 102 plus the 3 px press offset. The back colour serves as the tint here although
  // uiDrawBackColor is 0.
  expect_image_at(105, 105, kOrange, 1);
  const auto texts = renderer.texts();
  ASSERT_EQ(texts.size(), 1u);
  EXPECT_DOUBLE_EQ(texts[0].x, 100 + 143 + 3);
}

TEST_F(PlayNowButton, DisabledDimsShapesAndCaptionButNotTheImage) {
  ui_button* b = make_play_now();
  // Turned on so that there are shapes to dim. The count of 2 below keeps the alpha loop from
  // passing with nothing to check.
  b->uiDrawBackColor = 1;
  b->uiEnabled = 0;
  renderer.forget();
  scene.frame();
  for (const ShapeDraw& s : round_rects()) EXPECT_DOUBLE_EQ(s.alpha, 0.5);
  EXPECT_EQ(round_rects().size(), 2u);
  expect_image_at(102, 102, kWhite, 1);
  ASSERT_EQ(renderer.texts().size(), 1u);
  EXPECT_DOUBLE_EQ(renderer.texts()[0].alpha, 0.5);
}

TEST_F(ButtonTest, ScaledImageIsPlacedByItsAlignment) {
  struct Case {
    int align, align_v;
    double ix, iy;
  };
  // sp_ui_icons frames are 28 by 28, on a 64 by 64 face.
  const Case cases[] = {{0, 0, 105, 105}, {1, 1, 118, 118}, {2, 2, 131, 131}, {0, 2, 105, 131}};
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::Message() << c.align << "," << c.align_v);
    ui_button* b = make_button();
    b->uiButtonSprite = 0;
    b->uiSpriteIndex = 3;
    b->uiSpriteAlign = c.align;
    b->uiSpriteAlignV = c.align_v;
    renderer.forget();
    scene.frame();
    const auto images = renderer.images();
    ASSERT_EQ(images.size(), 1u);
    EXPECT_EQ(images[0].frame, 3);
    EXPECT_DOUBLE_EQ(images[0].x, c.ix);
    EXPECT_DOUBLE_EQ(images[0].y, c.iy);
    scene.destroy(b);
  }
}

TEST_F(ButtonTest, CaptionIsCutFromTheEndUntilItAndOneXFit) {
  struct Case {
    const char* caption;
    double xscale;
    const char* drawn;  // "" nothing drawn
  };
  // Fixed-width test font: 10 px a character, on a 64 px face.
  const Case cases[] = {
      {"OK", 1, "OK"},         {"ABCDEFGHIJ", 1, "ABCDE"},
      {"ÄÖÜÄÖÜÄ", 1, "ÄÖÜÄÖ"}, {"ABC", 10, "A"},
      {"AB", 10, "A"},         {"W", 10, ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.caption);
    ui_button* b = make_button();
    b->uiTextValue = c.caption;
    b->uiXscale = c.xscale;
    renderer.forget();
    scene.frame();
    const auto texts = renderer.texts();
    if (std::string(c.drawn).empty()) {
      EXPECT_TRUE(texts.empty());
    } else {
      ASSERT_EQ(texts.size(), 1u);
      EXPECT_EQ(texts[0].text, c.drawn);
      EXPECT_EQ(b->uiTextValue, c.caption) << "only the drawn caption is cut";
    }
    scene.destroy(b);
  }
}

TEST_F(ButtonTest, AWholeCaptionIsShrunkOrSetOnMoreLinesButNeverCut) {
  struct Case {
    const char* caption;
    int lines;  // uiWholeLines
    const char* drawn;
    double scale;
  };
  // 10 px a character, lines 20 px high, on a 64 by 64 face: 54 by 54 inside its margins.
  const Case cases[] = {
      {"OK", 1, "OK", 1},
      {"ABCDEF", 1, "ABCDEF", 0.9},         // shrunk on one line
      {"ABCDEFGHIJ", 2, "ABCDE#FGHIJ", 1},  // one line would be far too small
      {"AB-CD#EF", 2, "AB-#CD\\#EF", 1},    // after its dash; its "#" shown as it is
      {"ABCDEFGHIJKLMNOPQRSTUVWXYZ", 2, "ABCDEFGHIJKLM#NOPQRSTUVWXYZ", 54.0 / 130},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.caption);
    ui_button* b = make_button();
    b->uiTextValue = c.caption;
    b->uiWholeLines = c.lines;
    renderer.forget();
    scene.frame();
    const auto texts = renderer.texts();
    ASSERT_EQ(texts.size(), 1u);
    EXPECT_EQ(texts[0].text, c.drawn);
    EXPECT_NEAR(texts[0].xscale, c.scale, 1e-9);
    EXPECT_NEAR(texts[0].yscale, c.scale, 1e-9);
    scene.destroy(b);
  }
}

TEST_F(ButtonTest, PressFlashLightsTheFaceThreeFramesOutOfFive) {
  ui_button* b = make_button();
  b->uiPressFlash = 1;
  press(120, 120);
  std::vector<int> lit;
  // The first sample is the frame of the release itself, which release() runs, so ten samples
  // cover that frame and nine more. The click is due on the tenth frame after the release, the one
  // run below the loop. The pattern starts inside a lit stretch, hence two lit frames before the
  // first gap.
  for (int i = 0; i < 10; ++i) {
    renderer.forget();
    if (i == 0)
      release(120, 120);
    else
      scene.frame();
    // Shadow and pressed face, plus the flash when lit.
    lit.push_back(round_rects().size() == 3 ? 1 : 0);
  }
  EXPECT_EQ(lit, (std::vector<int>{1, 1, 0, 0, 1, 1, 1, 0, 0, 1}));
  EXPECT_EQ(clicks(), 0u);
  renderer.forget();
  scene.frame();
  EXPECT_EQ(clicks(), 1u);
  EXPECT_EQ(round_rects().size(), 2u) << "the flash ends with the click";
}

// A uiZoomFactor of 0.1 suppresses face and caption just as hiding the button does.
TEST_F(ButtonTest, ZoomedOutOrHiddenButtonDrawsNothing) {
  for (int which : {0, 1}) {
    ui_button* b = make_button();
    b->uiTextValue = "OK";
    if (which == 0)
      b->uiVisible = 0;
    else
      b->uiZoomFactor = 0.1;
    renderer.forget();
    scene.frame();
    EXPECT_TRUE(round_rects().empty());
    EXPECT_TRUE(renderer.texts().empty());
    scene.destroy(b);
  }
}

}  // namespace
}  // namespace ui
