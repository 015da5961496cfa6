#include "ui/core/ui_swipe.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/assets/asset_store.h"
#include "platform/audio/audio.h"
#include "platform/render/recording_renderer.h"
#include "platform/scene/scene.h"
#include "platform/time/clock.h"
#include "ui/core/ui_button.h"
#include "tests/ui/shared_assets.h"

namespace ui {
namespace {

// Records which direction each notifying detector reported, read from the other party.
class SwipeReceiver : public platform::Instance {
 public:
  using Base = platform::Instance;
  static constexpr std::string_view kind_name = "swipe_test_receiver";
  std::vector<std::string> heard;
  std::vector<int> events;
  void on_user(int n, InstanceId other) override {
    events.push_back(n);
    const ui_swipe* s = scene().find_as<ui_swipe>(other);
    if (!s) {
      heard.push_back("not a swipe detector");
      return;
    }
    std::string d;
    if (s->SwipedLeft) d += "left";
    if (s->SwipedRight) d += "right";
    if (s->SwipedUp) d += "up";
    if (s->SwipedDown) d += "down";
    heard.push_back(d);
  }
};

// A screen 1000 pixels wide, so the default least travel is 150 pixels.
class SwipeTest : public ::testing::Test {
 protected:
  SwipeTest() : renderer(shared_assets(), metrics), scene(renderer, 1000, 1280) {
    scene.set_clock(&clock);
    scene.set_audio(&audio);
    receiver = scene.create<SwipeReceiver>(0, 0);
    swipe = scene.create<ui_swipe>(0, 0);
    swipe->uiEventObject = platform::kind_of<SwipeReceiver>();
    swipe->uiControlName = "swiper";
  }

  void drag(double dx, double dy, int ms, double from_x = 500, double from_y = 600) {
    scene.input().press_pointer(from_x, from_y);
    scene.frame();
    clock.advance(static_cast<int64_t>(ms) * 1000);
    scene.input().move_pointer(from_x + dx / 2, from_y + dy / 2);
    scene.frame();
    scene.input().release_pointer(from_x + dx, from_y + dy);
    scene.frame();
  }

  platform::FixedWidthMetrics metrics{10, 20};
  platform::RecordingRenderer renderer;
  platform::Scene scene;
  platform::ManualClock clock;
  platform::RecordingAudio audio;
  SwipeReceiver* receiver = nullptr;
  ui_swipe* swipe = nullptr;
};

TEST_F(SwipeTest, RecognisesQuickLongMovesAndIgnoresTheRest) {
  struct Case {
    const char* name;
    double dx, dy;
    int ms;
    const char* direction;  // "" no swipe
  };
  const Case cases[] = {
      {"right", 300, 20, 150, "right"},
      {"left", -300, -40, 150, "left"},
      {"up", 30, -300, 150, "up"},
      {"down", -10, 300, 150, "down"},
      {"exactly the least travel", 150, 0, 100, "right"},
      {"just short of it", -149, 149, 100, ""},
      {"vertical travel is measured against the width", 0, 160, 100, "down"},
      {"diagonal counts as vertical, down", 200, 200, 100, "down"},
      {"diagonal counts as vertical, up", -200, -200, 100, "up"},
      {"exactly 400 ms still counts", 0, -300, 400, "up"},
      {"401 ms is too slow", 0, -300, 401, ""},
      {"a long slow drag is no swipe", 800, 0, 1200, ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    receiver->heard.clear();
    drag(c.dx, c.dy, c.ms);
    if (*c.direction == '\0') {
      EXPECT_TRUE(receiver->heard.empty());
    } else {
      EXPECT_EQ(receiver->heard, std::vector<std::string>{c.direction});
    }
  }
  EXPECT_TRUE(audio.played.empty()) << "a swipe makes no sound";
}

TEST_F(SwipeTest, AMoveThatIsNoSwipeClearsTheLastDirectionAndSendsNothing) {
  drag(300, 0, 100);
  ASSERT_EQ(swipe->SwipedRight, 1);
  receiver->heard.clear();
  drag(20, 10, 100);
  EXPECT_EQ(swipe->SwipedLeft + swipe->SwipedRight + swipe->SwipedUp + swipe->SwipedDown, 0);
  EXPECT_TRUE(receiver->heard.empty());
}

TEST_F(SwipeTest, UsesTheEventNumberAndEveryReceiverOfTheKind) {
  SwipeReceiver* second = scene.create<SwipeReceiver>(0, 0);
  swipe->uiEventNum = 7;
  drag(0, 300, 100);
  EXPECT_EQ(receiver->events, std::vector<int>{7});
  EXPECT_EQ(second->events, std::vector<int>{7});
}

TEST_F(SwipeTest, WithoutAValidTargetTheDirectionIsKeptButNothingIsSent) {
  struct Case {
    const char* name;
    int target, num;
  };
  const Case cases[] = {
      {"no target", -4, 0},
      {"an instance, not a kind", 0, 0},
      {"negative event number", 1, -1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    receiver->heard.clear();
    swipe->uiEventObject = c.target == 0   ? receiver->id
                           : c.target == 1 ? platform::kind_of<SwipeReceiver>()
                                           : c.target;
    swipe->uiEventNum = c.num;
    drag(-300, 0, 100);
    EXPECT_EQ(swipe->SwipedLeft, 1);
    EXPECT_TRUE(receiver->heard.empty());
  }
}

TEST_F(SwipeTest, WorksOnTopOfOtherControlsAndKeepsTheLongerAxis) {
  scene.create<ui_button>(400, 500);  // 64 by 64 under the press
  drag(-250, 180, 200, 430, 530);
  EXPECT_EQ(receiver->heard, std::vector<std::string>{"left"});
  EXPECT_DOUBLE_EQ(swipe->mouse_origx, 430);
  EXPECT_DOUBLE_EQ(swipe->mouse_origy, 530);
}

TEST_F(SwipeTest, ADetectorDrawsNothing) {
  renderer.forget();
  scene.frame();
  EXPECT_TRUE(renderer.calls.empty());
}

}  // namespace
}  // namespace ui
