// Each interactive control of the gallery driven once through the script interface, the way a
// person would use it (tap, drag, wheel, type on the on-screen or a physical keyboard, choose in
// a combo box, answer the dialog), and what its owner hears or what it then shows.
#include "gallery/gallery_script.h"

#include <gtest/gtest.h>

#include <fstream>
#include <functional>
#include <nlohmann/json.hpp>
#include <sstream>

#include "gallery/notice.h"
#include "gallery/page_layout.h"
#include "gallery_fixture.h"
#include "ui/core/ui_gauge.h"
#include "ui/text/ui_bubble.h"

namespace gallery::testing {
namespace {

struct Heard {
  const char* name;
  std::vector<std::string> steps;
  std::string notice;  // the last notification: "kind name: what"; a trailing "*" matches any end
};

std::ostream& operator<<(std::ostream& o, const Heard& h) { return o << h.name; }

const std::string kLists = "@tab:gallery_lists", kChoices = "@tab:gallery_choices",
                  kText = "@tab:gallery_text", kPopups = "@tab:gallery_popups";

const Heard kHeard[] = {
    {"button", {"@button.enabled", "wait 2"}, "ui_button button.enabled: clicked"},
    {"toggle", {"@button.toggle", "wait 2"}, "ui_button button.toggle: clicked, up"},
    {"radio", {"@button.radio.ONE", "wait 2"}, "ui_button button.radio.ONE: clicked, down"},
    {"flash", {"@button.flash", "wait 12"}, "ui_button button.flash: clicked"},
    {"disabled_button", {"@button.disabled", "wait 2"}, ""},
    {"animated_button",
     {"@button_ani.enabled", "wait 2"},
     "ui_button_ani button_ani.enabled: clicked"},
    {"image", {"@image.enabled", "wait 2"}, "ui_image image.enabled: clicked"},
    {"panel_child", {"@panel.child", "wait 2"}, "ui_button panel.child: clicked"},
    // A disabled panel disables its children: the tap on the child goes unheard.
    {"panel_off",
     {"@panel.switch", "wait 2", "@panel.child", "wait 2"},
     "ui_button panel.switch: clicked, down"},
    {"swipe", {"drag 700 1180 400 1180 4", "wait 2"}, "ui_swipe swipe: swiped left"},
    {"list_tap",
     {kLists, "wait 2", "tap 100 210", "wait 2"},
     "ui_listbox_ext listbox_ext.rows: row 2: Row 3"},
    {"list_wheel",
     {kLists, "wait 2", "wheel down 100 300", "wheel down 100 300", "wheel down 100 300",
      "wheel down 100 300", "wheel down 100 300", "tap 100 210", "wait 2"},
     "ui_listbox_ext listbox_ext.rows: row 8: Row 9"},
    {"row_renderer",
     {kLists, "wait 2", "tap 500 160", "wait 2"},
     "ui_listbox_ext listbox_ext.cards: row 0: Card 1"},
    {"plain_list", {kLists, "wait 2", "tap 100 630"}, "ui_listbox listbox.header: row 1: Banana"},
    {"horizontal_list",
     {kLists, "wait 2", "tap 210 1150", "wait 2"},
     "ui_listbox_horz listbox_horz: cell 1: Cell 2"},
    {"combo",
     {kChoices, "wait 2", "@combobox.enabled", "wait 10", "tap 100 278"},
     "ui_combobox combobox.enabled: chose 2: Yellow"},
    // The drop-down keeps to the screen, cut to whole rows, and scrolls for the rest: its
    // lowest row on the screen holds choice 33.
    {"combo_sixty",
     {kChoices, "wait 2", "@combobox.sixty", "wait 10", "tap 100 1110"},
     "ui_combobox combobox.sixty: chose 32: Choice 33"},
    {"check_box",
     {kChoices, "wait 2", "@checkbox.enabled"},
     "ui_checkbox checkbox.enabled: checked"},
    {"check_group_one",
     {kChoices, "wait 2", "tap 100 620"},
     "ui_checkgroup checkgroup.single: row 3: Huge"},
    {"check_group_any",
     {kChoices, "wait 2", "tap 500 530"},
     "ui_checkgroup checkgroup.multi: row 1: Olives, on"},
    // Slowly: a quick drag would end as a swipe, and the swipe detector would speak last.
    {"slider",
     {kChoices, "wait 2", "drag 164 782 290 782 15"},
     "ui_slider slider.enabled: value *"},
    {"edit_box_press",
     {kText, "wait 2", "@editbox.enabled"},
     "ui_editbox editbox.enabled: text \"Lisbon\""},
    {"keyboard_enter",
     {kText, "wait 2", "@editbox.empty", "wait 25", "@key=h", "@key=i", "@enter", "wait 2"},
     "ui_keyboard keyboard: enter"},
    {"dialog",
     {kPopups, "wait 2", "@dialog.open", "wait 20", "@dialog.email", "key a@b.c", "key tab",
      "key pw", "@dialog.keep", "@button1", "wait 2"},
     "ui_dialog dialog: button 1, \"a@b.c\", 2 characters hidden, checked"},
    {"score", {kPopups, "wait 2", "@score.add", "wait 2"}, "ui_button score.add: clicked"},
};

class ControlsHeard : public GalleryTest, public ::testing::WithParamInterface<Heard> {};

TEST_P(ControlsHeard, EachControlTellsTheDeskWhatItsOwnerReads) {
  std::unique_ptr<GalleryRuntime> g = start();
  run(*g, GetParam().steps);
  const std::string& want = GetParam().notice;
  if (!want.empty() && want.back() == '*')
    EXPECT_EQ(last_notice().substr(0, want.size() - 1), want.substr(0, want.size() - 1))
        << last_notice();
  else
    EXPECT_EQ(last_notice(), want);
}

INSTANTIATE_TEST_SUITE_P(Drive, ControlsHeard, ::testing::ValuesIn(kHeard),
                         [](const ::testing::TestParamInfo<Heard>& p) {
                           return std::string(p.param.name);
                         });

// What a control shows after it was used, for those whose owner hears nothing (they ask through
// a platform dialog, or close, count and move by themselves).
struct Shown {
  const char* name;
  std::vector<std::string> steps;
  std::function<std::string(platform::Scene&)> read;
  std::string expected;
};

std::ostream& operator<<(std::ostream& o, const Shown& s) { return o << s.name; }

std::function<std::string(platform::Scene&)> text_of(const std::string& control) {
  return [control](platform::Scene& s) {
    ui::ui_defaults* c = named(s, control);
    return c ? c->uiTextValue : "(none)";
  };
}

const Shown kShown[] = {
    {"typed_on_screen",
     {kText, "wait 2", "@editbox.empty", "wait 25", "@key=h", "@key=i", "wait 2"},
     text_of("editbox.empty"),
     "hi"},
    {"typed_on_keys",
     {kText, "wait 2", "@editbox.empty", "key Bob", "key backspace", "wait 1"},
     text_of("editbox.empty"),
     "Bo"},
    {"enter_moves_on",
     {kText, "wait 2", "@editbox.empty", "wait 25", "@enter", "wait 2", "@key=x", "wait 2"},
     text_of("editbox.enabled"),
     "Lisbonx"},
    {"edit_box_asks",
     {kText, "wait 2", "@editbox.dialog", "answer 41", "wait 1"},
     text_of("editbox.dialog"),
     "41"},
    {"text_box_asks",
     {kText, "wait 2", "@textbox.text", "answer Zed", "wait 1"},
     text_of("textbox.text"),
     "Zed"},
    {"text_box_cancelled",
     {kText, "wait 2", "@textbox.number", "answer-cancel", "wait 1"},
     text_of("textbox.number"),
     "42"},
    {"combo_shows_choice",
     {kChoices, "wait 2", "@combobox.enabled", "wait 10", "tap 100 278", "wait 10"},
     text_of("combobox.enabled"),
     "Yellow"},
    {"slider_label",
     {kChoices, "wait 2", "drag 164 782 290 782 15", "wait 1"},
     text_of("slider.value"),
     "100"},
    {"bubble_closes",
     {kPopups, "wait 2", "@bubble.0", "wait 20"},
     [](platform::Scene& s) { return std::to_string(s.all<ui::ui_bubble>().size()); },
     "3"},
    {"score_counts", {kPopups, "wait 2", "@score.add", "wait 200"}, text_of("score"), "1250"},
    {"gauge_runs",
     {"@gauge.run", "wait 60"},
     [](platform::Scene& s) {
       auto* g = dynamic_cast<ui::ui_gauge*>(named(s, "gauge.image"));
       return g ? std::to_string(static_cast<int>(g->curValue)) : "(none)";
     },
     "25"},
    {"swipe_turns_the_page",
     {"drag 700 1180 400 1180 4", "wait 2"},
     [](platform::Scene& s) { return s.screen_name(); },
     "gallery_lists"},
    {"move_eases_across",
     {"@tab:gallery_motion", "wait 2", "@ease.move", "wait 40"},
     [](platform::Scene& s) { return std::to_string(static_cast<int>(named(s, "ease.move")->x)); },
     std::to_string(static_cast<int>(column(2)) - 1)},
    {"pop_hides",
     {"@tab:gallery_motion", "wait 2", "@ease.pop", "wait 40"},
     [](platform::Scene& s) { return std::to_string(named(s, "ease.popped")->uiVisible); },
     "0"},
};

class ControlsShow : public GalleryTest, public ::testing::WithParamInterface<Shown> {};

TEST_P(ControlsShow, EachControlShowsTheOutcome) {
  std::unique_ptr<GalleryRuntime> g = start();
  run(*g, GetParam().steps);
  EXPECT_EQ(GetParam().read(g->scene()), GetParam().expected);
}

INSTANTIATE_TEST_SUITE_P(Drive, ControlsShow, ::testing::ValuesIn(kShown),
                         [](const ::testing::TestParamInfo<Shown>& p) {
                           return std::string(p.param.name);
                         });

class GalleryScriptTest : public GalleryTest {};

TEST_F(GalleryScriptTest, AScriptTakesTheAppsCommandsAndDumpsTheGallery) {
  std::unique_ptr<GalleryRuntime> g = start();
  const std::string dump = (dir / "dump.json").string(), png = (dir / "shot.png").string();
  std::istringstream in(
      "# a comment\nwait 2\nsettle\nclipboard HELLO\nbackground\ntap 316 46\nwait 3\n"
      "tap 100 250\nwait 2\ndump " +
      dump + "\nscreenshot " + png + "\nquit\nnot-run-after-quit\n");
  GalleryScript script(*g);
  ASSERT_EQ(script.run(in, "test"), 0) << script.error();
  std::ifstream file(dump);
  const nlohmann::json d = nlohmann::json::parse(file);
  EXPECT_EQ(d["page"], "gallery_choices");
  EXPECT_EQ(d["clipboard"], "HELLO");
  EXPECT_EQ(d["notices"].back()["control"], "checkbox.enabled");
  EXPECT_EQ(d["notices"].back()["what"], "checked");
  EXPECT_TRUE(d["dialogs"].empty());
  EXPECT_TRUE(std::filesystem::exists(png));
}

TEST_F(GalleryScriptTest, BadLinesStopTheRunAndNameTheProblem) {
  std::unique_ptr<GalleryRuntime> g = start();
  for (const char* bad : {"jump 1 2", "wait", "wait x", "tap 10", "drag 1 2 3 4",
                          "wheel sideways 1 2", "answer-yes", "screenshot", "key", "dump"}) {
    GalleryScript script(*g);
    std::istringstream in(std::string("wait 1\n") + bad + "\n");
    EXPECT_EQ(script.run(in, "test"), 2) << bad;
    EXPECT_FALSE(script.error().empty()) << bad;
  }
}

}  // namespace
}  // namespace gallery::testing
