// The lists keep the heights of rows above their window between frames; what the app's rows
// hide (the search text, codes already copied) must still reach those rows at once.
#include <gtest/gtest.h>

#include "app_fixture.h"
#include "platform/scene/scene.h"
#include "ui/core/ui_defaults.h"
#include "ui/lists/ui_listbox_ext.h"

namespace codeswap {
namespace {

constexpr int kGames = 40;
constexpr double kRow = 150;

std::string forty_games() {
  std::string json = R"({"data":[)";
  for (int i = 1; i <= kGames; ++i) {
    if (i > 1) json += ",";
    json += R"({"idd":")" + std::to_string(100 + i) + R"(","game":"Game )" + std::to_string(i) +
            R"(","keytype":"Friend","totalcodes":0,"url":"","noreciprocal":"0","nouniversal":"0"})";
  }
  return json + "]}";
}

class ListHeightsTest : public AppTest {
 protected:
  void SetUp() override {
    AppTest::SetUp();
    service.answer("GetList", forty_games());
    start_app();
    settle_frame();
    frames(40);
  }
  ui::ui_listbox_ext* catalogue_list() {
    for (auto* list : scene().all<ui::ui_listbox_ext>())
      if (list->items.size() == kGames) return list;
    return nullptr;
  }
  ui::ui_defaults* search_button() {
    for (auto* control : scene().all<ui::ui_defaults>())
      if (control->uiControlName == "buttonsearch") return control;
    return nullptr;
  }
};

TEST_F(ListHeightsTest, ASearchWhileScrolledDeepHidesTheRowsAboveTheWindowToo) {
  ui::ui_listbox_ext* list = catalogue_list();
  ASSERT_NE(list, nullptr);
  ASSERT_EQ(scene().screen_name(), "rm_list");
  // Scrolled far enough that the first rows lie above the list's off-screen target.
  list->drawy = -20 * kRow;
  frames(2);
  ASSERT_EQ(list->itemspos[19], 20 * kRow);

  ui::ui_defaults* search = search_button();
  ASSERT_NE(search, nullptr);
  search->uiTextValue = "Game 33";
  frames(1);
  // Only "Game 33" takes room; the rows above the window were measured again.
  EXPECT_EQ(list->itemspos[31], 0);
  EXPECT_EQ(list->itemspos[32], kRow);
  EXPECT_EQ(list->itemspos.back(), kRow);

  // And they come back when the search is cleared.
  search->uiTextValue = "search";
  frames(1);
  EXPECT_EQ(list->itemspos[19], 20 * kRow);
}

}  // namespace
}  // namespace codeswap
