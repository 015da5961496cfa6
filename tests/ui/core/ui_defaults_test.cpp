/*
 * Checks the behaviour that controls inherit from ui_defaults by placing small test kinds in a
 * real scene and stepping it frame by frame. Fields are set directly on a control, the next frames
 * act on them, and the tests then read back the fields, the recorded draws and the recorded
 * sounds. Positions, opacities and frame counts are compared exactly in most places, so a change
 * of speed or order shows up. The list of heard notifications and the table of sound routines
 * outlive a single test, so the first is cleared by the fixture and the second by the test that
 * fills it.
 */
#include "ui/core/ui_defaults.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <variant>
#include <vector>

#include "platform/assets/asset_store.h"
#include "platform/audio/audio.h"
#include "platform/render/recording_renderer.h"
#include "platform/scene/scene.h"
#include "ui/core/routine_table.h"
#include "ui/core/ui_ani_control.h"

namespace ui {
namespace {

// The shipped art, plus a frameless 40 x 20 image for a test kind of its own.
platform::AssetStore& test_assets() {
  static platform::AssetStore* store = [] {
    auto* s = new platform::AssetStore();
    s->load(platform::AssetStore::default_dir(), platform::AssetStore::default_font_dirs());
    platform::ImageAsset widget;
    // The name is "sp_" followed by the kind name, which is how a new test_widget comes to have
    // this image.
    widget.name = "sp_test_widget";
    widget.number = 9001;
    widget.width = 40;
    widget.height = 20;
    s->add_image(std::move(widget));
    return s;
  }();
  return *store;
}

// Adds nothing but its kind name, so any difference from a plain control comes from the image
// looked up by that name.
class test_widget : public ui_defaults {
 public:
  using Base = ui_defaults;
  static constexpr std::string_view kind_name = "test_widget";
};

// A control that takes part in focus handling and counts its clicks.
class test_clickable : public ui_defaults {
 public:
  using Base = ui_defaults;
  static constexpr std::string_view kind_name = "test_clickable";
  std::vector<std::string> clicks;
  void on_create() override {
    // The base creation runs first, so that it cannot undo the inForm set after it.
    ui_defaults::on_create();
    inForm = 1;
  }
  void on_pointer_pressed() override {
    // The base handler is kept because taking the focus is part of what the tests check; the
    // release below is only noted.
    ui_defaults::on_pointer_pressed();
    clicks.push_back("pressed");
  }
  void on_pointer_released() override { clicks.push_back("released"); }
};

// Includes the receiver, so that one list shows both who was told and in which order.
struct Heard {
  InstanceId receiver;
  int event;
  InstanceId other;
  bool operator==(const Heard&) const = default;
};
// Shared by all receivers, because separate lists could not show the order between them. The
// fixture empties it before each test.
std::vector<Heard> heard;

class test_receiver : public platform::Instance {
 public:
  using Base = platform::Instance;
  static constexpr std::string_view kind_name = "test_receiver";
  void on_user(int n, InstanceId other) override { heard.push_back({id, n, other}); }
};

// A kind derived from test_receiver, used to show that a notification sent to a kind also reaches
// the kinds derived from it.
class test_late_receiver : public test_receiver {
 public:
  using Base = test_receiver;
  static constexpr std::string_view kind_name = "test_late_receiver";
};

class ControlTest : public ::testing::Test {
 protected:
  ControlTest() : renderer(test_assets(), metrics), scene(renderer) { heard.clear(); }

  template <class T = ui_defaults>
  T* make(double x, double y, double depth = 0) {
    return scene.create<T>(x, y, depth);
  }
  void frames(int n) {
    for (int i = 0; i < n; ++i) scene.frame();
  }
  // Steps two frames, one for the press and one for the release, and the pointer stays where it
  // was released.
  void click(double x, double y) {
    scene.input().press_pointer(x, y);
    scene.frame();
    scene.input().release_pointer(x, y);
    scene.frame();
  }
  // Finds the eases that work on a control through the id they hold. The pointers are good only
  // while the eases live, so callers ask again after stepping frames.
  std::vector<ui_ani_control*> animators_of(const ui_defaults* c) {
    std::vector<ui_ani_control*> out;
    for (ui_ani_control* a : scene.all<ui_ani_control>())
      if (a->EaseControl == c->id) out.push_back(a);
    return out;
  }

  // The renderer is constructed from the metrics and the scene from the renderer, so the order of
  // declaration matters.
  platform::FixedWidthMetrics metrics;
  platform::RecordingRenderer renderer;
  platform::Scene scene;
};

TEST_F(ControlTest, CreationTakesTheKindsImageTheBoxAndTheScreen) {
  auto* widget = make<test_widget>(10, 20);
  EXPECT_EQ(widget->image, 9001);
  EXPECT_EQ(widget->uiOrigWidth, 40);
  EXPECT_EQ(widget->uiOrigHeight, 20);
  EXPECT_EQ(widget->uiCurWidth, 40);
  EXPECT_EQ(widget->uiCurHeight, 20);
  EXPECT_EQ(widget->uiOrigXscale, 1);
  EXPECT_EQ(widget->uiGUIWidth, 768);
  EXPECT_EQ(widget->uiGUIHeight, 1280);
  // Creating a control also sets this on the shared renderer, so it applies to other drawing too.
  EXPECT_EQ(renderer.circle_segments(), 32);

  // A kind without an image of its own falls back to the base control's.
  auto* plain = make<test_clickable>(0, 0);
  EXPECT_EQ(plain->image, test_assets().image_number("sp_ui_defaults"));
  // The width of the fallback image, and the reason the other tests treat a plain control as a 64
  // by 64 box.
  EXPECT_EQ(plain->width(), 64);
}

// A fade that starts at its goal needs one frame just to lower its flag. Both fades together take
// 25 frames, one fewer than 13 + 13, and run in then out even though both flags are raised at the
// start.
TEST_F(ControlTest, FadesTakeThirteenFramesAtTheDefaultRate) {
  struct Case {
    const char* name;
    double alpha;
    int fade_in, fade_out;
    int frames;  // until both fade flags are down
    double end_alpha;
    int end_visible;
  };
  const Case cases[] = {
      {"in from transparent", 0, 1, 0, 13, 1, 1},
      {"out from opaque", 1, 0, 1, 13, 0, 0},
      {"in when already opaque", 1, 1, 0, 1, 1, 1},
      {"in, then out", 0, 1, 1, 25, 0, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    auto* control = make(0, 0);
    control->uiAlpha = c.alpha;
    control->uiVisible = c.alpha > 0 ? 1 : 0;
    control->uiFadeIn = c.fade_in;
    control->uiFadeOut = c.fade_out;
    int n = 0;
    // The limit keeps a flag that never falls from hanging the test; the frame count check then
    // fails with 100.
    while ((control->uiFadeIn || control->uiFadeOut) && n < 100) {
      scene.frame();
      ++n;
    }
    EXPECT_EQ(n, c.frames);
    // Compared exactly, so the last step has to land on 0 or 1 and not merely near it.
    EXPECT_EQ(control->uiAlpha, c.end_alpha);
    EXPECT_EQ(control->uiVisible, c.end_visible);
    scene.destroy(control);
  }
}

// Out goes 1, 0.5, 0.25, 0.125, and the next half, 0.0625, is held at 0.1. In goes 0.1, 0.2, 0.4,
// 0.8, and the next double, 1.6, is held at 1. The flag falls in the frame that reaches the limit.
TEST_F(ControlTest, ZoomHalvesOrDoublesEachFrameAndSnaps) {
  auto* out = make(0, 0);
  out->uiZoomOut = 1;
  auto* in = make(100, 0);
  in->uiZoomFactor = 0.1;
  in->uiZoomIn = 1;
  const double out_steps[] = {0.5, 0.25, 0.125, 0.1};
  const double in_steps[] = {0.2, 0.4, 0.8, 1};
  for (int i = 0; i < 4; ++i) {
    scene.frame();
    EXPECT_DOUBLE_EQ(out->uiZoomFactor, out_steps[i]) << "frame " << i + 1;
    EXPECT_DOUBLE_EQ(in->uiZoomFactor, in_steps[i]) << "frame " << i + 1;
    EXPECT_DOUBLE_EQ(out->scale_x, out_steps[i]);
  }
  EXPECT_EQ(out->uiZoomOut, 0);
  EXPECT_EQ(in->uiZoomIn, 0);
  EXPECT_EQ(in->scale_x, 1);
  // A tenth of the 64 pixel image, so the box shrinks along with the drawing.
  EXPECT_DOUBLE_EQ(out->width(), 6.4);
}

// Greater depths draw first, so the two dimmed controls come before the normal one, which would
// show any opacity they left behind.
TEST_F(ControlTest, DisabledOrPointerDeafControlsDrawAtHalfOpacityAndTheNextDrawsAtItsOwn) {
  auto* disabled = make(0, 0, 30);
  disabled->uiEnabled = 0;
  auto* deaf = make(0, 0, 20);
  deaf->uiMouseHandle = 0;
  auto* normal = make(0, 0, 10);
  normal->uiAlpha = 0.7;
  for (ui_defaults* c : {disabled, deaf, normal}) c->uiDrawSelf = 1;
  scene.frame();
  const auto images = renderer.images();
  ASSERT_EQ(images.size(), 3u);
  EXPECT_EQ(images[0].alpha, 0.5);
  EXPECT_EQ(images[1].alpha, 0.5);
  EXPECT_EQ(images[2].alpha, 0.7);
  EXPECT_EQ(normal->backalpha, 1);  // what the control found in force, restored at draw end
}

// An object that is no control and notes the opacity it finds when it draws.
class test_opacity_probe : public platform::Instance {
 public:
  using Base = platform::Instance;
  static constexpr std::string_view kind_name = "test_opacity_probe";
  std::vector<double> found;
  void on_draw() override { found.push_back(scene().renderer().alpha()); }
};

// The probes draw first and between the two dimmed controls. A second frame is needed because the
// last control, at depth 20, could only disturb the probe at depth 40 in the frame after.
TEST_F(ControlTest, ADimmedControlLeavesNoOpacityToWhatDrawsAfterItNorToTheNextFrame) {
  auto* first = scene.create<test_opacity_probe>(0, 0, 40);
  auto* disabled = make(0, 0, 30);
  disabled->uiEnabled = 0;
  auto* between = scene.create<test_opacity_probe>(0, 0, 25);
  auto* deaf = make(0, 0, 20);
  deaf->uiMouseHandle = 0;
  frames(2);
  EXPECT_EQ(first->found, (std::vector<double>{1, 1}));
  EXPECT_EQ(between->found, (std::vector<double>{1, 1}));
  EXPECT_EQ(renderer.alpha(), 1);
}

// The focus holder is known to all controls: each keeps the same uiFocusID, while isFocused is set
// on the holder alone. uiRefresh is raised on all of them when the holder changes.
TEST_F(ControlTest, FocusFollowsPressesOnFormControlsOnly) {
  auto* first = make<test_clickable>(0, 0);
  auto* second = make<test_clickable>(100, 0);
  auto* label = make(200, 0);  // a label-like control: not in the form
  const std::vector<ui_defaults*> all = {first, second, label};

  click(110, 10);
  for (ui_defaults* c : all) {
    EXPECT_EQ(c->uiFocusID, second->id);
    EXPECT_EQ(c->uiRefresh, 1);
  }
  EXPECT_EQ(second->isFocused, 1);
  EXPECT_EQ(first->isFocused, 0);

  // Lowered by hand so that the next click can show whether it raises them again.
  for (ui_defaults* c : all) c->uiRefresh = 0;
  // The label is hit but is not in the form, so it neither takes the focus nor counts as empty
  // screen.
  click(210, 10);  // on the label: the focus stays where it was
  for (ui_defaults* c : all) {
    EXPECT_EQ(c->uiFocusID, second->id);
    EXPECT_EQ(c->uiRefresh, 0);
  }
  EXPECT_EQ(second->isFocused, 1);

  first->uiEnabled = 0;
  click(10, 10);  // a disabled control takes no focus
  EXPECT_EQ(second->isFocused, 1);
  EXPECT_EQ(first->isFocused, 0);

  click(500, 500);  // on empty screen: nobody holds the focus
  for (ui_defaults* c : all) {
    EXPECT_EQ(c->uiFocusID, noone);
    EXPECT_EQ(c->isFocused, 0);
    EXPECT_EQ(c->uiRefresh, 1);
  }
}

TEST_F(ControlTest, AHiddenControlUnderThePressDoesNotKeepTheFocus) {
  auto* focused = make<test_clickable>(0, 0);
  auto* hidden = make<test_clickable>(300, 300);
  hidden->uiVisible = 0;
  click(10, 10);
  // Makes sure there is a focus to lose, or the checks after the second click would prove nothing.
  ASSERT_EQ(focused->isFocused, 1);
  click(310, 310);  // looks empty
  for (ui_defaults* c : {focused, hidden}) {
    EXPECT_EQ(c->uiFocusID, noone);
    EXPECT_EQ(c->isFocused, 0);
  }
}

TEST_F(ControlTest, AShortcutCountsOnlyInTheFrameItsCharacterIsTyped) {
  auto* button = make<test_clickable>(0, 0);
  button->uiClickOnChar = "k";
  button->uiEnabled = 0;
  // Nobody consumes this character, so it could still be waiting when the button is enabled again;
  // the key presses that follow must not pick it up.
  scene.input().type_text("k");  // ignored while disabled
  scene.frame();
  button->uiEnabled = 1;
  for (int key : {int(platform::key_left), int(platform::key_shift), int('a')}) {
    scene.input().press_key(key);  // keys that type nothing of their own
    scene.frame();
    scene.input().release_key(key);
  }
  EXPECT_TRUE(button->clicks.empty());
  scene.input().type_text("k");
  scene.frame();
  // Both halves of the click come within the one frame, in the order a pointer would give them.
  EXPECT_EQ(button->clicks, (std::vector<std::string>{"pressed", "released"}));

  // Enter records its character with the key itself.
  button->clicks.clear();
  button->uiClickOnChar = "\r";
  scene.input().last_char = "\r";
  scene.input().press_key(platform::key_enter);
  scene.frame();
  EXPECT_EQ(button->clicks.size(), 2u);
}

// The disabled control was created first and matches, but is passed over without using up the
// character. The next match takes it, and the one after finds nothing left.
TEST_F(ControlTest, ShortcutIgnoresCaseAndTheFirstResponsiveMatchConsumesIt) {
  auto* disabled = make<test_clickable>(0, 0);
  disabled->uiClickOnChar = "k";
  disabled->uiEnabled = 0;
  auto* first = make<test_clickable>(100, 0);
  first->uiClickOnChar = "k";
  auto* second = make<test_clickable>(200, 0);
  second->uiClickOnChar = "K";
  auto* other = make<test_clickable>(300, 0);
  other->uiClickOnChar = "x";

  scene.input().type_text("K");
  scene.frame();
  EXPECT_TRUE(disabled->clicks.empty());
  EXPECT_EQ(first->clicks, (std::vector<std::string>{"pressed", "released"}));
  EXPECT_EQ(first->isFocused, 1);  // a click by key takes the focus like a press
  EXPECT_TRUE(second->clicks.empty());
  EXPECT_TRUE(other->clicks.empty());
  // Emptied by the control that took it, which is what keeps the second match from clicking.
  EXPECT_EQ(scene.input().last_char, "");

  // A key that types nothing does not click controls with a stale or empty shortcut.
  other->uiClickOnChar = "";
  // Shift leaves the last character empty, and the shortcut is empty too, so a bare comparison of
  // the two would count as a match.
  scene.input().press_key(platform::key_shift);
  scene.frame();
  EXPECT_TRUE(other->clicks.empty());
}

// The child moves by the anchor's displacement and keeps its own offset: 300 + (150 - 100) = 350
// and 400 + (90 - 100) = 390. Its depth becomes the anchor's minus 1, whatever it was created
// with, and opacity, zoom and enabled state are copied.
TEST_F(ControlTest, AnchoredChildFollowsTheAnchorsDisplacementAndDrawsInFront) {
  auto* anchor = make(100, 100, 0);
  auto* child = make(300, 400, 5);  // created behind its anchor
  child->uiAnchor = anchor->id;
  anchor->uiDrawSelf = child->uiDrawSelf = 1;
  anchor->x = 150;  // moved 50 right and 10 up from where it was placed
  anchor->y = 90;
  anchor->uiAlpha = 0.6;
  anchor->uiZoomFactor = 0.5;
  // The child's own wish to be shown. uiVisible is worked out again each frame for an anchored
  // control, so hiding it there would not last.
  child->uiVisibleChild = 0;
  scene.frame();
  EXPECT_EQ(child->x, 350);
  EXPECT_EQ(child->y, 390);
  EXPECT_EQ(child->depth, -1);
  EXPECT_EQ(child->uiAlpha, 0.6);
  EXPECT_EQ(child->uiZoomFactor, 0.5);
  EXPECT_EQ(child->uiVisible, 0);
  EXPECT_EQ(child->uiEnabled, 1);

  anchor->uiEnabled = 0;
  child->uiVisibleChild = 1;  // shown again, so it draws
  renderer.forget();
  scene.frame();
  EXPECT_EQ(child->uiEnabled, 0);
  const auto images = renderer.images();
  ASSERT_EQ(images.size(), 2u);
  EXPECT_EQ(images[0].x, 150);  // the anchor first, the child over it
  EXPECT_EQ(images[1].x, 350);
}

// The size is reached by scaling the 64 pixel image: 128 / 64 = 2 across and 32 / 64 = 0.5 down.
// The new size also becomes the original one, and the request returns to -1, meaning none, so it
// is applied once.
TEST_F(ControlTest, RequestedSizeAppliesAtTheFirstDrawOrAtOnceThroughUserEvent11) {
  auto* control = make(0, 0);
  control->uiSetWidth = 128;
  control->uiSetHeight = 32;
  scene.frame();
  EXPECT_EQ(control->scale_x, 2);
  EXPECT_EQ(control->scale_y, 0.5);
  EXPECT_EQ(control->uiOrigXscale, 2);
  EXPECT_EQ(control->uiOrigWidth, 128);
  EXPECT_EQ(control->uiCurWidth, 128);
  EXPECT_EQ(control->uiCurHeight, 32);
  EXPECT_EQ(control->uiSetWidth, -1);
  EXPECT_EQ(control->width(), 128);

  control->uiSetHeight = 96;
  // Applies the request without waiting for a draw. Only the height was asked for, so the width
  // must keep its earlier 128.
  scene.user_event(control, 11, noone);
  EXPECT_EQ(control->height(), 96);
  EXPECT_EQ(control->uiOrigHeight, 96);
  EXPECT_EQ(control->uiSetHeight, -1);
  EXPECT_EQ(control->width(), 128);  // untouched
}

TEST_F(ControlTest, NotificationReachesEveryReceiverInOrderThenClicks) {
  enum Target { receivers_kind, no_target, unknown_kind, one_receiver };
  struct Case {
    const char* name;
    Target target;
    // Passed to notify: whether a target may be the id of a single instance as well as a kind.
    bool instance_ok;
    int event;
    bool click;
    // Positions in the receivers list built below, in the order in which they should be told.
    std::vector<int> reached;  // receiver indices
    bool sound;
  };
  const Case cases[] = {
      {"kind, derived kinds included", receivers_kind, false, 3, true, {0, 1, 2}, true},
      {"no target still clicks", no_target, false, 3, true, {}, true},
      {"a kind that does not exist", unknown_kind, false, 3, true, {}, true},
      {"an instance where not allowed", one_receiver, false, 3, true, {}, true},
      {"an instance where allowed", one_receiver, true, 3, true, {1}, true},
      {"negative event sends nothing", receivers_kind, false, -1, true, {}, true},
      {"without the click", receivers_kind, false, 0, false, {0, 1, 2}, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    heard.clear();
    // Lives for one case only, so it has to be detached from the scene before the loop body ends.
    platform::RecordingAudio audio;
    scene.set_audio(&audio);
    // The derived kind stands between two plain ones, so the expected order 0, 1, 2 fails if
    // receivers are told kind by kind instead of in order of creation.
    std::vector<platform::Instance*> receivers = {scene.create<test_receiver>(0, 0),
                                                  scene.create<test_late_receiver>(0, 0),
                                                  scene.create<test_receiver>(0, 0)};
    auto* control = make(0, 0);
    control->uiClickSound = 7;
    control->uiEventNum = c.event;
    switch (c.target) {
      case receivers_kind:
        control->uiEventObject = platform::kind_of<test_receiver>();
        break;
      case no_target:
        control->uiEventObject = noone;
        break;
      case unknown_kind:
        control->uiEventObject = 99999;
        break;
      case one_receiver:
        control->uiEventObject = receivers[1]->id;
        break;
    }
    control->notify(c.click, c.instance_ok);
    std::vector<Heard> expected;
    for (int r : c.reached) expected.push_back({receivers[r]->id, c.event, control->id});
    EXPECT_EQ(heard, expected);
    ASSERT_EQ(audio.played.size(), c.sound ? 1u : 0u);
    if (c.sound) {
      EXPECT_EQ(audio.played[0].sound, 7);
      EXPECT_EQ(audio.played[0].priority, 1);
    }
    // A click sets the index to 1; a notification without one leaves it at -1.
    EXPECT_EQ(control->soundindex, c.click ? 1 : -1);
    scene.set_audio(nullptr);
    // Receivers left behind would also hear the next case's notification and spoil its list.
    for (platform::Instance* r : receivers) scene.destroy(r);
    scene.destroy(control);
  }
}

// With uiCallBackSound set, uiClickSound is the number of a routine instead of a sound, and the
// routine receives soundindex. User event 10 passes the index as it stands, here 2, while
// play_click sets it to 1 first, hence the calls 2 and 1.
TEST_F(ControlTest, ClickSoundIsASoundOrANumberedRoutine) {
  platform::RecordingAudio audio;
  scene.set_audio(&audio);
  std::vector<int> called;
  routines().sound_routines[42] = [&](int index) { called.push_back(index); };
  auto* control = make(0, 0);

  control->play_click();  // uiClickSound -1: silent
  control->uiClickSound = 3;
  control->soundindex = 2;
  scene.user_event(control, 10, noone);  // not a click: a plain sound stays silent
  EXPECT_TRUE(audio.played.empty());

  control->uiCallBackSound = 1;
  control->uiClickSound = 42;
  scene.user_event(control, 10, noone);
  control->play_click();
  // A number missing from the table is passed over quietly: no call and no sound.
  control->uiClickSound = 43;  // no such routine
  control->play_click();
  EXPECT_EQ(called, (std::vector<int>{2, 1}));
  EXPECT_TRUE(audio.played.empty());
  // The table outlives the test and the routine refers to a local list, so it must be removed
  // before that list goes. Only non-fatal checks are used above, so this line is reached even when
  // one fails.
  routines().sound_routines.erase(42);
  scene.set_audio(nullptr);
}

// Raising uiAnimated starts one ease for each effect with an amplitude, in the order wobble,
// pulse, sparkle. Lowering it removes them all, whatever their kind.
TEST_F(ControlTest, EffectsStartOncePerSwitchAndStopWithEveryEaseOfTheControl) {
  auto* control = make(0, 0, 10);
  control->uiWobble = 5;
  control->uiPulse = 0.2;
  control->uiSparkle = 10;
  control->uiAnimated = 1;
  scene.frame();
  auto eases = animators_of(control);
  ASSERT_EQ(eases.size(), 3u);
  EXPECT_EQ(eases[0]->EaseKind, 3);
  EXPECT_EQ(eases[0]->EaseType, 31);
  EXPECT_EQ(eases[0]->EaseDur, 40);
  EXPECT_EQ(eases[1]->EaseKind, 2);
  EXPECT_EQ(eases[1]->EaseType, 36);
  // The sparkle inherits the pair left by the pulse start before it.
  EXPECT_EQ(eases[2]->EaseKind, 5);
  EXPECT_EQ(eases[2]->EaseDur, 40);
  EXPECT_EQ(eases[0]->depth, 9);
  EXPECT_EQ(eases[0]->StartEase, 1);

  // An effect added while the switch is already up has no ease of its own; the count stays at
  // three.
  control->uiFading = 0.3;  // effects already running: nothing new starts
  frames(2);
  EXPECT_EQ(animators_of(control).size(), 3u);

  control->uiAnimated = 0;
  scene.frame();
  EXPECT_TRUE(animators_of(control).empty());
  EXPECT_EQ(control->inAnimation, 0);
}

TEST_F(ControlTest, ClearingAnimatedEndsAMoveInFlight) {
  auto* control = make(100, 100);
  control->uiMoveX = 300;
  control->uiMoveY = 100;
  control->uiAniMove = 1;
  control->uiAnimated = 1;  // no effect amplitudes: only the switch
  frames(10);
  const double midway = control->x;
  EXPECT_GT(midway, 100);
  // The default curve ends a pixel short of 300, so a bound of 299 makes sure that the move is
  // still under way.
  EXPECT_LT(midway, 299);
  control->uiAnimated = 0;
  scene.frame();
  // Read after the frame that handles the switch, so a last step of the move in that frame would
  // not count as a failure.
  const double stopped = control->x;
  frames(30);
  EXPECT_EQ(control->x, stopped);
  EXPECT_TRUE(animators_of(control).empty());
}

TEST_F(ControlTest, TimedDestructionFadesOutAfterTheDelayAndTakesTheEasesAlong) {
  struct Case {
    int delay;
    int last_frame;  // the frame in which the control goes
  };
  // Armed at the first draw, fired `delay` frames on (one at the least), then 13 frames of fading.
  for (const Case& k : {Case{5, 18}, Case{0, 14}}) {
    SCOPED_TRACE(k.delay);
    auto* control = make(0, 0);
    // Kept because the control is gone at the end, and its pointer must not be used then.
    const InstanceId id = control->id;
    control->uiDestroy = k.delay;
    control->uiPulse = 0.1;
    control->uiAnimated = 1;
    // Stops one frame short: a delay of 5 ends at frame 5 + 13 = 18, and a delay of 0 waits one
    // frame all the same and ends at 14.
    frames(k.last_frame - 1);
    ASSERT_TRUE(scene.exists(id));
    EXPECT_EQ(control->killonfade, 1);
    EXPECT_EQ(animators_of(control).size(), 1u);
    scene.frame();
    EXPECT_FALSE(scene.exists(id));
    for (ui_ani_control* a : scene.all<ui_ani_control>()) EXPECT_NE(a->EaseControl, id);
  }
}

// Each effect is first seen to draw while the control is shown; otherwise a set-up that never drew
// would pass the hidden part for free.
TEST_F(ControlTest, AHiddenControlDrawsNoGlowAndNoImage) {
  struct Case {
    const char* name;
    std::function<void(ui_defaults&)> set_up;
  };
  const Case cases[] = {
      {"hover glow",
       [](ui_defaults& c) {
         c.uiCanHover = 1;
         c.uiHoverMode = 3;
       }},
      {"glow ease",
       [](ui_defaults& c) {
         c.uiGlowing = 0.8;
         c.uiAnimated = 1;
       }},
      {"its own image", [](ui_defaults& c) { c.uiDrawSelf = 1; }},
  };
  // Inside each control made below, so the hover glow stays on while the control is hidden and
  // only visibility can stop it.
  scene.input().move_pointer(10, 10);
  for (const Case& k : cases) {
    SCOPED_TRACE(k.name);
    auto* c = make(0, 0);
    k.set_up(*c);
    frames(20);
    ASSERT_FALSE(renderer.calls.empty()) << "shown, it draws";
    c->uiVisible = 0;
    // Watched over many frames because a glow changes from frame to frame, and one empty frame
    // could be chance.
    for (int i = 0; i < 60; ++i) {
      renderer.forget();
      scene.frame();
      EXPECT_TRUE(renderer.calls.empty()) << "frame " << i;
    }
    scene.destroy(c);
  }
}

TEST_F(ControlTest, HoverTintsFadesOrGlowsWhileThePointerIsOver) {
  auto* tint = make(0, 0);
  auto* glow = make(100, 0);
  for (ui_defaults* c : {tint, glow}) c->uiCanHover = 1;
  glow->uiHoverMode = 3;

  scene.input().move_pointer(10, 10);
  scene.frame();
  EXPECT_EQ(tint->isHovering, 1);
  EXPECT_DOUBLE_EQ(tint->uiAniFading, 0.2);
  EXPECT_EQ(tint->uiImageBlend, 4210752);
  EXPECT_EQ(glow->isHovering, 0);

  // Moves off the first control and onto the second, so one frame shows both the end of the tint
  // and the start of the glow.
  scene.input().move_pointer(110, 10);
  renderer.forget();
  scene.frame();
  EXPECT_EQ(tint->isHovering, 0);
  EXPECT_EQ(tint->uiAniFading, 0);
  EXPECT_EQ(tint->uiImageBlend, 16777215);
  EXPECT_EQ(glow->uiAniDrawGlow, 1);
  std::vector<double> levels;
  for (int i = 0; i < 40; ++i) {
    renderer.forget();
    scene.frame();
    // Neither control draws its own image here, so the glow is the only call in the frame.
    ASSERT_EQ(renderer.calls.size(), 1u);
    const auto& call = renderer.calls[0];
    EXPECT_EQ(call.blend, platform::BlendMode::additive);
    const auto& shape = std::get<platform::ShapeDraw>(call.call);
    EXPECT_EQ(shape.kind, platform::ShapeKind::ellipse);
    EXPECT_EQ(shape.x1, 100);
    EXPECT_EQ(shape.x2, 164);
    EXPECT_EQ(shape.colours[0], 16777215);
    // Black at the rim adds nothing in additive blending, so the glow fades out towards the edge
    // of the box.
    EXPECT_EQ(shape.colours[1], 0);
    levels.push_back(shape.alpha);
  }
  // Forty frames are enough for the level to reach both ends of its swing, 0.1 and 0.6, and it
  // must not pass either.
  EXPECT_DOUBLE_EQ(*std::min_element(levels.begin(), levels.end()), 0.1);
  EXPECT_DOUBLE_EQ(*std::max_element(levels.begin(), levels.end()), 0.6);
  // The additive mode is put back after the glow, or later drawing would be added to the screen as
  // well.
  EXPECT_EQ(renderer.blend(), platform::BlendMode::normal);
}

}  // namespace
}  // namespace ui
