#pragma once
// A scene with a recording renderer, a fixed-width font (every character 10 px, lines 20 px,
// so a default row is 25 px), a manual clock and a receiver of notifications, for list tests.

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <vector>

#include "platform/assets/asset_store.h"
#include "platform/render/recording_renderer.h"
#include "platform/scene/scene.h"
#include "platform/time/clock.h"
#include "ui/core/routine_table.h"
#include "ui/lists/ui_listbox_ext.h"
#include "tests/ui/shared_assets.h"

namespace ui::testing {

struct Notice {
  int event = -1;
  platform::InstanceId other = platform::noone;
  int itemindex = -99;  // the list's selection when the notice arrived
  long long frame = -1;
};

// Every notice any Receiver got, in order.
inline std::vector<Notice>& notices() {
  static std::vector<Notice> all;
  return all;
}

class Receiver : public platform::Instance {
 public:
  using Base = platform::Instance;
  static constexpr std::string_view kind_name = "test_list_receiver";
  void on_user(int n, platform::InstanceId other) override {
    const auto* list = scene().find_as<ui_listbox_ext>(other);
    notices().push_back({n, other, list ? list->itemindex : -99, scene().frame_number()});
  }
};

// What a test row renderer was asked to draw, with the drawing state at that moment.
struct RowCall {
  RowDraw row;
  double alpha = 1;
  long long frame = -1;
};

class ListTest : public ::testing::Test {
 protected:
  static constexpr int test_renderer = 901;
  static constexpr double list_x = 20, list_y = 100, list_w = 600, list_h = 600;
  static constexpr double th = 25;             // the default row height with the test font
  static constexpr int row_colour = 0x123400;  // the test renderer's rows: this plus the index

  void SetUp() override {
    notices().clear();
    scene.set_clock(&clock);
    routines().row_renderers[test_renderer] = [this](const RowDraw& row) {
      calls.push_back({row, renderer.alpha(), scene.frame_number()});
      platform::Renderer& r = row.list->scene().renderer();
      r.set_colour(row_colour + row.row);
      r.draw_rectangle(row.x, row.y, row.x + row.width, row.y + row_height(row.row) - 1, false);
      return row_height(row.row);
    };
  }
  void TearDown() override { routines().row_renderers.erase(test_renderer); }

  // A list at (20, 100), 600 by 600, whose rows the test renderer draws, notifying Receiver.
  ui_listbox_ext* make_list(int rows, bool custom = true) {
    auto* list = scene.create<ui_listbox_ext>(list_x, list_y);
    list->uiSetWidth = list_w;
    list->uiSetHeight = list_h;
    list->items.clear();
    for (int i = 0; i < rows; ++i) list->items.push_back("row " + std::to_string(i));
    if (custom) list->uiCustomDrawScript = test_renderer;
    if (scene.all<Receiver>().empty()) scene.create<Receiver>(0, 0);
    list->uiEventObject = platform::kind_of<Receiver>();
    list->uiControlName = "testlist";
    return list;
  }

  void frames(int n = 1) {
    for (int i = 0; i < n; ++i) scene.frame();
  }
  // A press at list-relative window y, then (after `ms` milliseconds) a release `dy` lower.
  void tap(double window_y, double dy = 0, int64_t ms = 50) {
    scene.input().press_pointer(list_x + 100, list_y + window_y);
    frames();
    clock.advance(ms * 1000);
    scene.input().release_pointer(list_x + 100, list_y + window_y + dy);
    frames();
  }
  // Press, move by dy while held (one frame), wait `ms`, release there.
  void drag(double window_y, double dy, int64_t ms) {
    scene.input().press_pointer(list_x + 100, list_y + window_y);
    frames();
    scene.input().move_pointer(list_x + 100, list_y + window_y + dy);
    frames();
    clock.advance(ms * 1000);
    scene.input().release_pointer(list_x + 100, list_y + window_y + dy);
    frames();
  }

  std::vector<RowCall> calls_in_frame(long long frame) const {
    std::vector<RowCall> out;
    for (const RowCall& c : calls)
      if (c.frame == frame) out.push_back(c);
    return out;
  }
  std::vector<platform::TargetCall> target_calls(const std::string& op) const {
    std::vector<platform::TargetCall> out;
    for (const platform::RecordedCall& c : renderer.calls)
      if (const auto* t = std::get_if<platform::TargetCall>(&c.call); t && t->op == op)
        out.push_back(*t);
    return out;
  }

  std::function<double(int)> row_height = [](int) { return 40.0; };
  std::vector<RowCall> calls;
  platform::FixedWidthMetrics metrics{10, 20};
  platform::RecordingRenderer renderer{shared_assets(), metrics};
  platform::ManualClock clock;
  platform::Scene scene{renderer};
};

}  // namespace ui::testing
