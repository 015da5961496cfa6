// The screens and the controller, driven by taps and dialog answers against a fake service.
#include <gtest/gtest.h>

#include <fstream>
#include <limits>
#include <nlohmann/json.hpp>

#include "app/clipboard.h"
#include "app/clipboard_operations.h"
#include "app/headless_script.h"
#include "app/keys.h"
#include "app/local_records.h"
#include "app/row_renderers.h"
#include "app/saveload.h"
#include "app/settings_file.h"
#include "app_fixture.h"
#include "platform/device/analytics.h"
#include "platform/device/clipboard.h"
#include "platform/device/debug_log.h"
#include "platform/device/focus_and_pause.h"
#include "platform/device/url_opener.h"
#include "platform/dialogs/dialogs.h"
#include "platform/render/recording_renderer.h"
#include "platform/scene/scene.h"
#include "platform/storage/ini_file.h"
#include "ui/core/ui_button.h"
#include "ui/lists/ui_listbox_ext.h"

namespace codeswap {
namespace {

// The order of these rows matters: tests tap them by height on the screen, and row 1 is the one
// that sets state().giveaway to 1. Row 0 is the promotion with a page to open, row 1 is the game
// with codes, and row 2 gives the search tests a name that matches on its own.
const char* catalogue =
    R"({"data":[{"idd":"0","game":"Spotlight","keytype":"Promo","totalcodes":0,"url":"https://promo.test/","noreciprocal":"0","nouniversal":"0"},
               {"idd":"101","game":"Starfall Tactics","keytype":"Friend","totalcodes":2,"url":"https://starfall.test/","noreciprocal":"0","nouniversal":"0"},
               {"idd":"102","game":"Moss & Mortar","keytype":"Invite","totalcodes":0,"url":"","noreciprocal":"0","nouniversal":"0"}]})";
// Both codes belong to game 101, row 1 of the catalogue, and their order is the order of
// codes_code and of the rows on the game screen, so the upper tap copies AB-12 and the lower one
// CD-34.
const char* two_codes =
    R"({"error":0,"data":[{"idgame":"101","idd":31,"code":"AB-12","iduser":4,"eachother":0},
                          {"idgame":"101","idd":32,"code":"CD-34","iduser":5,"eachother":1}]})";

class ScreensTest : public AppTest {
 protected:
  // The answers are registered before start_app, so the catalogue request of the starting app
  // already finds its reply. A test that needs another reply sets it before the step that sends
  // the request.
  void SetUp() override {
    AppTest::SetUp();
    service.answer("GetList", catalogue);
    service.answer("ListFriendCodes", two_codes);
    start_app();
    settle_frame();
    frames(40);  // the buttons slide in
  }
  // Opens game row 1 (Starfall Tactics) and lets its codes arrive.
  void open_starfall() {
    // Catalogue rows are 150 high when no search is active, and y 330 falls in the second one.
    tap(384, 330);
    // A failed ASSERT leaves only this helper, not the test that called it, so the later checks of
    // that test still run and may fail as well.
    ASSERT_EQ(scene().screen_name(), "rm_giveaway");
    settle_frame();
    frames(5);
  }
  platform::Dialogs& dialogs() { return *runtime->app().services.dialogs; }
  // Without an open dialog this gives an empty string, so a comparison with the expected prompt
  // fails plainly instead of reading through a null pointer.
  std::string oldest_prompt() {
    const platform::PendingDialog* d = dialogs().oldest_dialog();
    return d ? d->prompt : "";
  }
};

TEST_F(ScreensTest, TheCatalogueOpensAGameAndItsCodes) {
  EXPECT_EQ(scene().screen_name(), "rm_list");
  open_starfall();
  EXPECT_EQ(state().giveaway, 1);
  EXPECT_EQ(state().codes_code, (std::vector<std::string>{"AB-12", "CD-34"}));
  ASSERT_NE(button("buttonkey"), nullptr);
  // The label follows what is known of the player: REGISTER without an address, VALIDATE EMAIL
  // with an address but no pass code, PASTE CODE with both, and the player's own code once one is
  // recorded for the game.
  EXPECT_EQ(button("buttonkey")->uiTextValue, "REGISTER");
  EXPECT_EQ(button("buttonplay")->uiEnabled, 1);
}

// The promotion is no game to enter: its address goes to the URL opener, which only records it
// here, and the catalogue stays on the screen.
TEST_F(ScreensTest, APromotionalRowOpensItsPageOnlyHighOnTheScreen) {
  tap(384, 200);  // row 0, the promotion, above y 230
  EXPECT_EQ(scene().screen_name(), "rm_list");
  EXPECT_EQ(runtime->recorded_urls()->asked, std::vector<std::string>{"https://promo.test/"});
}

TEST_F(ScreensTest, RegisteringAsksForTheAddressAndChecksIt) {
  open_starfall();
  tap_button("buttonkey");
  EXPECT_EQ(oldest_prompt(), "What's your email?");
  // The flag is 0 while the dialog waits for its answer and 1 again once the answer has been
  // handled, even when the address was refused.
  EXPECT_EQ(state().pucclickar2, 0);
  dialogs().answer_text("not an address");
  frames(2);
  EXPECT_EQ(state().pucclickar2, 1);
  EXPECT_NE(std::find(toasts().begin(), toasts().end(), "EMAIL INCORRECT! TRY AGAIN"), toasts().end());

  // Every request object is gone once the codes arrived, so a valid address starts CheckEmail.
  service.answer("CheckEmail", R"({"valid":2})");
  frames(80);
  tap_button("buttonkey");
  dialogs().answer_text("ann@example.com");
  frames(1);
  settle_frame();
  EXPECT_EQ(state().userid, "ann@example.com");
  // Exactly one body also shows that the malformed address before it was refused on the device and
  // never reached the service.
  ASSERT_EQ(service.bodies_of("CheckEmail").size(), 1u);
  EXPECT_NE(std::find(toasts().begin(), toasts().end(), "EMAIL SENT! CHECK YOUR INBOX"), toasts().end());
}

TEST_F(ScreensTest, CopyingACodeWithoutAnOwnCodeLogsItButSendsNothing) {
  open_starfall();
  // The counter is compared with its value before the tap, so the test does not depend on where
  // the numbering starts.
  const int before = state().contador;
  tap(300, 262 + 50);  // the first code row
  EXPECT_EQ(runtime->memory_clipboard()->text, "AB-12");
  const std::vector<std::string> shown = toasts();
  for (const char* t : {"CODE COPIED TO CLIPBOARD", "GO BACK TO THE GAME AND PASTE IT", "PLEASE ADD YOUR OWN CODE!"})
    EXPECT_NE(std::find(shown.begin(), shown.end(), t), shown.end()) << t;
  EXPECT_EQ(state().contador, before + 1);
  EXPECT_EQ(code_log_items().front(), join_record("Starfall Tactics", "AB-12", "https://starfall.test/"));
  // Outstanding requests are given time to finish first; without this an AddFriendCode still on
  // its way would be missed by the check for none.
  ASSERT_TRUE(runtime->settle(10));
  EXPECT_TRUE(service.bodies_of("AddFriendCode").empty());
  // A second tap within 75 frames does nothing.
  runtime->memory_clipboard()->text = "";
  // The clipboard was emptied before this tap on the second row, so a tap that was wrongly
  // accepted would show up as CD-34.
  tap(300, 262 + 165);
  EXPECT_EQ(runtime->memory_clipboard()->text, "");
  frames(80);
  EXPECT_EQ(state().codes_added, (std::vector<int>{0, 0}));  // the row stays
}

TEST_F(ScreensTest, AValidatedPlayerPastesConfirmsAndPostsACode) {
  state().userid = "ann@example.com";
  state().code = "pass";
  // Address and pass code are put both in memory and in the settings file, so the game screen sees
  // the same player whichever of the two it reads.
  save_settings();
  open_starfall();
  EXPECT_EQ(button("buttonkey")->uiTextValue, "PASTE CODE");
  runtime->memory_clipboard()->text = "ZX-99";
  tap_button("buttonkey");
  EXPECT_EQ(oldest_prompt(), "Make sure you specified correct code:");
  EXPECT_EQ(dialogs().oldest_dialog()->default_text, "ZX-99");
  // The reply is set before the dialog is answered, because the confirmed code is what sends the
  // post. Error 3 together with an id is the service's way of accepting a code, and the id ends up
  // in idkey.
  service.answer("PostYourKey", R"({"error":3,"id_codeadded":77})");
  dialogs().answer_text("ZX-99");
  frames(1);
  ASSERT_TRUE(runtime->settle(10));
  frames(1);
  EXPECT_EQ(state().idkey.to_number(), 77);
  ASSERT_EQ(service.bodies_of("PostYourKey").size(), 1u);
  // The ampersands on both sides make this match the whole value of key, and repost=0 marks a
  // first post.
  EXPECT_NE(service.bodies_of("PostYourKey")[0].find("&key=ZX-99&repost=0&"), std::string::npos);
  EXPECT_EQ(runtime->analytics().events().front().name, "1-Succed");
}

// Cancelling and answering with nothing differ: a cancel keeps the current search, while an empty
// answer removes it and brings back the placeholder label. The dialog starts with the current
// search as its default text.
TEST_F(ScreensTest, SearchFiltersTheCatalogueAndAnEmptyAnswerClearsIt) {
  tap_button("buttonsearch");
  EXPECT_EQ(oldest_prompt(), "Search Game For:");
  dialogs().answer_text("MOSS");
  frames(2);
  EXPECT_EQ(button("buttonsearch")->uiTextValue, "MOSS");
  tap_button("buttonsearch");
  EXPECT_EQ(dialogs().oldest_dialog()->default_text, "MOSS");
  dialogs().cancel();
  frames(2);
  EXPECT_EQ(button("buttonsearch")->uiTextValue, "MOSS");
  tap_button("buttonsearch");
  dialogs().answer_text("");
  frames(2);
  EXPECT_EQ(button("buttonsearch")->uiTextValue, "search");
}

// The heights the catalogue list gave its rows at its last layout.
std::vector<double> row_heights(const ui::ui_listbox_ext& list) {
  // itemspos holds the lower edge of each row, so a height is the distance to the edge before it,
  // with 0 before the first. Edges 150, 150, 150 give heights 150, 0, 0: one visible row and two
  // hidden ones.
  std::vector<double> out;
  for (size_t i = 0; i < list.itemspos.size(); ++i)
    out.push_back(list.itemspos[i] - (i ? list.itemspos[i - 1] : 0));
  return out;
}

TEST_F(ScreensTest, ASearchThatMatchesNothingShowsOneRowSayingSo) {
  // The cast is unchecked, so the control of this name must really be a ui_listbox_ext. A null
  // result stays null through the cast and is caught by the next line.
  const auto* list = static_cast<ui::ui_listbox_ext*>(find_control("clicklist"));
  ASSERT_NE(list, nullptr);
  // A row that does not match keeps its place in the list with height 0, so row numbers still
  // agree with the catalogue. When nothing matches, row 0 gets its 150 back to carry the notice,
  // which is why the first case looks like a match on Spotlight.
  struct Case {
    const char* search;
    std::vector<double> heights;
    bool notice;
  } cases[] = {{"no such game", {150, 0, 0}, true},
               {"MOSS", {0, 0, 150}, false},
               {"", {150, 150, 150}, false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.search);
    tap_button("buttonsearch");
    dialogs().answer_text(c.search);
    frames(3);
    EXPECT_EQ(row_heights(*list), c.heights);
    // The notice, once, in the list's first row.
    auto* recorded = dynamic_cast<platform::RecordingRenderer*>(&scene().renderer());
    ASSERT_NE(recorded, nullptr);
    int notices = 0;
    // Each comparison adds 1 or 0, so a notice drawn twice fails the check just as a missing one
    // does.
    for (const platform::TextDraw& t : recorded->texts()) notices += t.text == no_game_matches_text;
    EXPECT_EQ(notices, c.notice ? 1 : 0);
  }
}

TEST_F(ScreensTest, CodesThatDidNotComeAreAskedForAgainByATapOnTheList) {
  // This replaces the good reply from SetUp and must come before the game opens, since opening it
  // sends the request.
  service.cut_short("ListFriendCodes");
  open_starfall();
  EXPECT_TRUE(toast_shown(service_unreachable_toast));
  const auto* list = static_cast<ui::ui_listbox_ext*>(find_control("addcode"));
  ASSERT_NE(list, nullptr);
  frames(2);
  EXPECT_EQ(row_heights(*list), std::vector<double>{200}) << "one row says so";
  // One request so far: the app does not repeat a failed one by itself during these frames, so the
  // second one counted below comes from the tap.
  EXPECT_EQ(service.bodies_of("ListFriendCodes").size(), 1u);

  service.answer("ListFriendCodes", two_codes);
  // The notice row is 200 high, so 100 below the top of the list hits its middle.
  tap(384, 262 + 100);
  frames(2);
  settle_frame();
  frames(2);
  EXPECT_EQ(service.bodies_of("ListFriendCodes").size(), 2u) << "the tap asked again";
  EXPECT_EQ(state().codes_code, (std::vector<std::string>{"AB-12", "CD-34"}));
  EXPECT_EQ(list->items.size(), 2u);
  EXPECT_EQ(runtime->memory_clipboard()->text, "") << "the tap copied nothing";
}

// A catalogue of names in several scripts, searched through the search button's dialog.
class SearchTest : public AppTest {
 protected:
  // The position in this array is also the row number in the catalogue, and shown() relies on that
  // to turn visible rows back into names.
  static constexpr const char* names[] = {"Café Été", "Cafe Ete", "Straße Racer", "ＳＴＡＲ Quest",
                                          "Moss & Mortar"};
  void SetUp() override {
    AppTest::SetUp();
    std::string rows;
    // The comma goes before every row but the first, which keeps the array valid JSON. The ids run
    // from 200 to 204.
    for (size_t i = 0; i < std::size(names); ++i)
      rows += std::string(i ? "," : "") + R"({"idd":")" + std::to_string(200 + i) + R"(","game":")" +
              names[i] + R"(","keytype":"Friend","totalcodes":1,"url":"","noreciprocal":"0","nouniversal":"0"})";
    service.answer("GetList", R"({"data":[)" + rows + "]}");
    start_app();
    settle_frame();
    frames(40);
  }
  // Press and release fall in different frames so that the button sees a full click. The frames
  // after the release let the dialog open before it is answered, and the last two let the list lay
  // itself out with the new filter.
  void search(const std::string& text) {
    ui::ui_defaults* button = find_control("buttonsearch");
    ASSERT_NE(button, nullptr);
    scene().input().press_pointer(button->x + 20, button->y + 20);
    frames(1);
    scene().input().release_pointer(button->x + 20, button->y + 20);
    frames(3);
    runtime->app().services.dialogs->answer_text(text);
    frames(2);
  }
  // The names whose rows take room in the catalogue list.
  std::vector<std::string> shown() {
    const auto* list = static_cast<ui::ui_listbox_ext*>(find_control("clicklist"));
    std::vector<std::string> out;
    // A row takes room only if its lower edge lies beyond that of the row before it; a filtered
    // row repeats the edge and is skipped.
    for (size_t i = 0; i < list->itemspos.size(); ++i)
      if (list->itemspos[i] > (i ? list->itemspos[i - 1] : 0)) out.push_back(names[i]);
    return out;
  }
};

// Search text and names are both folded, so it works in either direction: "ÉTÉ" finds the plain
// "Cafe Ete" and "CAFE" finds "Café Été". A fold may change the length too, as "ß" matches "SS".
TEST_F(SearchTest, LetterCaseAndAccentsFoldByUnicodeRules) {
  struct Case {
    const char* search;
    std::vector<std::string> shown;
  } cases[] = {
      {"ÉTÉ", {"Café Été", "Cafe Ete"}},
      {"cafÉ", {"Café Été", "Cafe Ete"}},
      {"CAFE", {"Café Été", "Cafe Ete"}},  // as the web pages' search does
      {"STRASSE", {"Straße Racer"}},
      {"star", {"ＳＴＡＲ Quest"}},  // full-width letters are the letters they stand for
      {"MOSS &", {"Moss & Mortar"}},
  };
  for (const Case& c : cases) {
    search(c.search);
    EXPECT_EQ(shown(), c.shown) << c.search;
  }
}

TEST_F(ScreensTest, TheCooldownCountsDownAndOffersTheResubmitButton) {
  state().userid = "ann@example.com";
  state().code = "pass";
  save_settings();
  // Posted 599 minutes ago.
  write_my_key("101", "Starfall Tactics", "https://starfall.test/", "KEY-1", record_minutes_now() - 599);
  open_starfall();
  EXPECT_EQ(button("buttonkey")->uiTextValue, "KEY-1");
  // The cool-down is 600 minutes, so 599 minutes after the post one minute is left.
  EXPECT_EQ(state().timerm, 1);
  // Thirty frames count as one second, which takes 1:00 to 0:59.
  frames(30);
  EXPECT_EQ(cooldown_text(state().timerm, state().timers), "0:59");
  // Sixty more seconds use up the remaining 59 with one to spare, and only then is the resubmit
  // button offered.
  frames(30 * 60);
  EXPECT_EQ(state().resubmit, 1);
  ASSERT_NE(button("resubmit"), nullptr);
}

TEST_F(ScreensTest, ComingBackFromTheBackgroundRechecksAPendingValidation) {
  state().userid = "ann@example.com";
  save_settings();  // registered, not validated
  open_starfall();
  EXPECT_EQ(button("buttonkey")->uiTextValue, "VALIDATE EMAIL");
  // A reply of valid 1 carries the pass code in codi. The app stores it as state().code, which
  // moves the button from VALIDATE EMAIL to PASTE CODE.
  service.answer("CheckEmail", R"({"valid":1,"codi":"fresh"})");
  HeadlessScript script(*runtime);
  ASSERT_TRUE(script.execute("background"));
  frames(1);
  settle_frame();
  ASSERT_EQ(service.bodies_of("CheckEmail").size(), 1u);
  EXPECT_EQ(state().code, "fresh");
  EXPECT_EQ(button("buttonkey")->uiTextValue, "PASTE CODE");
  EXPECT_EQ(button("buttonkey")->uiFont, 7);
}

// A return from the background matters only to an open game screen. One that is reported elsewhere
// must be dropped, not kept until a game opens, or the player would set off a validation request
// just by entering a game.
TEST_F(ScreensTest, APauseOnAnotherScreenIsNotAnsweredWhenAGameOpensLater) {
  state().userid = "ann@example.com";
  save_settings();  // registered, not validated
  service.answer("CheckEmail", R"({"valid":3})");
  for (const char* away : {"allgames", "yourgames", "log"}) {
    frames(40);
    tap_button(away);
    HeadlessScript script(*runtime);
    ASSERT_TRUE(script.execute("background"));
    frames(40);
    tap_button("allgames");
    frames(40);
    open_starfall();
    // Frames before and after the settling give a held-back report every chance to send its
    // request and show its toast. The recorded bodies add up over the rounds, so the check covers
    // earlier rounds too.
    frames(2);
    ASSERT_TRUE(runtime->settle(10));
    frames(2);
    EXPECT_TRUE(service.bodies_of("CheckEmail").empty()) << away;
    EXPECT_FALSE(toast_shown("EMAIL SENT AGAIN! CHECK YOUR INBOX")) << away;
  }
  // The window's first focus at start is such a report too: it arrives before any game opens.
  frames(40);
  tap_button("allgames");
  runtime->focus().report_pause();
  frames(40);
  open_starfall();
  ASSERT_TRUE(runtime->settle(10));
  EXPECT_TRUE(service.bodies_of("CheckEmail").empty());
}

TEST_F(ScreensTest, AConfirmedAddressIsKeptForTheReturnFromTheBackground) {
  open_starfall();
  service.answer("CheckEmail", R"({"valid":2})");
  tap_button("buttonkey");
  dialogs().answer_text("ann@example.com");
  frames(1);
  settle_frame();
  EXPECT_TRUE(toast_shown("EMAIL SENT! CHECK YOUR INBOX"));
  // Loading into a fresh state reads what is on disk; state() would only show what is in memory.
  AppState stored;
  ASSERT_TRUE(load_settings(stored));
  EXPECT_EQ(stored.userid, "ann@example.com");

  // The player leaves to open the mail; the game screen comes back with the address.
  frames(40);
  tap_button("allgames");
  frames(40);
  open_starfall();
  EXPECT_EQ(state().userid, "ann@example.com");
  EXPECT_EQ(button("buttonkey")->uiTextValue, "VALIDATE EMAIL");
  service.answer("CheckEmail", R"({"valid":1,"codi":"fresh"})");
  HeadlessScript script(*runtime);
  ASSERT_TRUE(script.execute("background"));
  frames(1);
  settle_frame();
  // The first request came from typing the address, the second from the return out of the
  // background.
  EXPECT_EQ(service.bodies_of("CheckEmail").size(), 2u);
  EXPECT_EQ(state().code, "fresh");
  EXPECT_EQ(button("buttonkey")->uiTextValue, "PASTE CODE");
}

TEST_F(ScreensTest, AnAddressConfirmedWhileTheCodesLoadIsSentOnceTheyArrive) {
  // open_starfall() is not used here because it waits for the codes, and this test needs that
  // request still running.
  tap(384, 330);  // Starfall Tactics; its codes are still on their way
  ASSERT_EQ(scene().screen_name(), "rm_giveaway");
  service.answer("CheckEmail", R"({"valid":2})");
  tap_button("buttonkey");
  ASSERT_EQ(oldest_prompt(), "What's your email?");
  dialogs().answer_text("ann@example.com");
  frames(2);
  EXPECT_TRUE(service.bodies_of("CheckEmail").empty());  // not while the codes request is out
  settle_frame();                                        // the codes arrive
  // The waiting address goes out in the frame after the codes have arrived, and the second
  // settling brings in its own reply.
  frames(1);
  settle_frame();
  const std::vector<std::string> sent = service.bodies_of("CheckEmail");
  ASSERT_EQ(sent.size(), 1u);
  EXPECT_NE(sent[0].find("&email=ann@example.com&a="), std::string::npos);
  EXPECT_EQ(state().codes_code, (std::vector<std::string>{"AB-12", "CD-34"}));
  EXPECT_TRUE(toast_shown("EMAIL SENT! CHECK YOUR INBOX"));
}

TEST_F(ScreensTest, OnlyAConfirmedCodeOfOneTo64CharactersIsKept) {
  state().userid = "ann@example.com";
  state().code = "pass";
  save_settings();
  open_starfall();
  // The second text is what the dialog should offer as its default: the clipboard text when it has
  // 1 to 64 characters, otherwise nothing. The accepted texts come first, so no refusal of an
  // earlier paste can be on the screen when no toast is expected.
  struct Case {
    std::string clipboard, offered;
  } cases[] = {{"ZX-99", "ZX-99"},
               {std::string(64, 'A'), std::string(64, 'A')},
               {"", ""},
               {std::string(65, 'A'), ""},
               {std::string(1 << 20, 'A'), ""}};
  for (const Case& c : cases) {
    runtime->memory_clipboard()->text = c.clipboard;
    frames(80);
    tap_button("buttonkey");
    ASSERT_EQ(oldest_prompt(), "Make sure you specified correct code:");
    EXPECT_EQ(dialogs().oldest_dialog()->default_text, c.offered) << c.clipboard.size();
    EXPECT_EQ(toast_shown("CODE PASTED IS NOT VALID"), c.offered.empty()) << c.clipboard.size();
    dialogs().cancel();
    frames(2);
    // A key of "0" means that the player has no code for this game. A cancelled dialog must leave
    // it so, or the next tap would be met with the cool-down message.
    EXPECT_EQ(state().key, "0") << c.clipboard.size();
    EXPECT_EQ(button("buttonkey")->uiTextValue, "PASTE CODE") << c.clipboard.size();
    // The next tap pastes again instead of asking the player to wait for a cool-down.
    frames(80);
    tap_button("buttonkey");
    EXPECT_EQ(oldest_prompt(), "Make sure you specified correct code:") << c.clipboard.size();
    EXPECT_FALSE(toast_shown("FOR UPDATE & RESUBMIT CODE, NEED TO WAIT 600 MIN."))
        << c.clipboard.size();
    dialogs().answer_text("");  // an empty answer is no code either
    frames(2);
    EXPECT_EQ(state().key, "0") << c.clipboard.size();
  }
  ASSERT_TRUE(runtime->settle(10));
  EXPECT_TRUE(service.bodies_of("PostYourKey").empty());
  EXPECT_FALSE(std::filesystem::exists(data_dir / "mykeys.ini"));
}

TEST_F(ScreensTest, ARecordedIdOrTimeTheAppCannotHoldCountsAsMissing) {
  state().userid = "ann@example.com";
  state().code = "pass";
  save_settings();
  // None of these can be turned into a sensible number of minutes: nan fails every comparison, and
  // the others lie far outside the range of an int. Each must give the full 600 minutes.
  for (const char* temps : {"nan", "1e308", "-1e308", "inf"}) {
    platform::SimpleIniFile mykeys;
    mykeys.open(data_dir / "mykeys.ini");
    mykeys.write("101", "key", "KEY-1");
    mykeys.write("101", "idkey", "1e308");
    mykeys.write("101", "temps", temps);
    // The file is closed before the game is opened, so the app reads a finished record. The way
    // over the catalogue makes the game screen open anew in each round.
    mykeys.close();
    frames(40);
    tap_button("allgames");
    frames(40);
    open_starfall();
    EXPECT_EQ(button("buttonkey")->uiTextValue, "KEY-1") << temps;
    EXPECT_EQ(state().timerm, 600) << temps;  // as when "temps" is missing
    // The text of the code survives while its id does not. The copy after the loop depends on
    // this: the button shows KEY-1, yet the player counts as having no code of their own.
    EXPECT_EQ(state().idkey.to_number(), 0) << temps;
  }
  // With no code of the player's recorded, a copy sends nothing.
  tap(300, 262 + 50);
  ASSERT_TRUE(runtime->settle(10));
  EXPECT_TRUE(service.bodies_of("AddFriendCode").empty());
  EXPECT_TRUE(toast_shown("PLEASE ADD YOUR OWN CODE!"));
}

TEST_F(ScreensTest, APostIsRecordedAndItsCooldownStartsOnlyWhenTheServiceConfirmsIt) {
  state().userid = "ann@example.com";
  state().code = "pass";
  save_settings();
  open_starfall();
  runtime->memory_clipboard()->text = "ZX-99";
  // Each call is one full attempt: tap, confirm the pasted code, let the request go out and take
  // in the reply. The ASSERT leaves only the lambda, which therefore must return nothing.
  const auto post = [&] {
    frames(80);
    tap_button("buttonkey");
    ASSERT_EQ(oldest_prompt(), "Make sure you specified correct code:");
    dialogs().answer_text("ZX-99");
    frames(1);
    settle_frame();
    frames(1);
  };
  // A post counts only when the status is good, the body is readable, error is 3 and id_codeadded
  // is a number that fits. Each row breaks one of these: the first has a perfect body under status
  // 500, the last a good id with error 9.
  const std::pair<std::string, int> refused[] = {
      {R"({"error":3,"id_codeadded":77})", 500},
      {"<html>Bad gateway</html>", 200},
      {R"({"error":2})", 200},
      {R"({"error":3})", 200},
      {R"({"error":3,"id_codeadded":1e308})", 200},
      {R"({"error":9,"id_codeadded":77})", 200},
  };
  for (const auto& [reply, status] : refused) {
    service.answer("PostYourKey", reply, status);
    post();
    EXPECT_FALSE(std::filesystem::exists(data_dir / "mykeys.ini")) << reply;
    EXPECT_EQ(state().key, "0") << reply;
    EXPECT_EQ(button("buttonkey")->uiTextValue, "PASTE CODE") << reply;
    frames(40);
    // Forty frames are more than a second, so a running cool-down would already have left 600:00.
    EXPECT_EQ(cooldown_text(state().timerm, state().timers), "600:00") << reply;  // not counting
  }
  // Every refused attempt did reach the service, so none of the checks above passed merely because
  // nothing was sent.
  EXPECT_EQ(service.bodies_of("PostYourKey").size(), std::size(refused));

  service.answer("PostYourKey", R"({"error":3,"id_codeadded":77})");
  post();
  EXPECT_TRUE(toast_shown("CODE INSERTED"));
  platform::SimpleIniFile mykeys;
  mykeys.open(data_dir / "mykeys.ini");
  EXPECT_EQ(mykeys.read("101", "key", ""), "ZX-99");
  EXPECT_EQ(mykeys.read("101", "idkey", ""), "77");
  EXPECT_EQ(mykeys.read("101", "giveaway", ""), "Starfall Tactics");
  // The tolerance of one minute allows for the clock moving on between the post and this line.
  EXPECT_NEAR(mykeys.read_number("101", "temps", -1), record_minutes_now(), 1);
  mykeys.close();
  EXPECT_EQ(button("buttonkey")->uiTextValue, "ZX-99");
  frames(31);
  EXPECT_EQ(cooldown_text(state().timerm, state().timers), "599:59");
}

TEST_F(ScreensTest, AResubmitThatFailsOffersTheResubmitButtonAgain) {
  state().userid = "ann@example.com";
  state().code = "pass";
  save_settings();
  // 700 minutes is past the 600 of the cool-down, so the resubmit button is offered soon after the
  // game opens.
  const double posted = record_minutes_now() - 700;
  write_my_key("101", "Starfall Tactics", "https://starfall.test/", "KEY-1", posted, "12");
  open_starfall();
  frames(31);
  ASSERT_NE(button("resubmit"), nullptr);
  service.answer("PostYourKey", R"({"error":2})");
  tap_button("resubmit");
  settle_frame();
  ASSERT_EQ(service.bodies_of("PostYourKey").size(), 1u);
  frames(31);
  EXPECT_TRUE(toast_shown("USER NOT VALID"));
  EXPECT_EQ(state().resubmit, 1);
  EXPECT_NE(button("resubmit"), nullptr);
  EXPECT_EQ(button("buttonkey")->uiTextValue, "KEY-1");
  platform::SimpleIniFile mykeys;
  mykeys.open(data_dir / "mykeys.ini");
  // A failed resubmit must not touch the recorded time; a new one would start another 600 minutes
  // for a code that was not posted again.
  EXPECT_DOUBLE_EQ(mykeys.read_number("101", "temps", -1), posted);
}

TEST_F(ScreensTest, LoggedTextIsCutBetweenCharactersAndRepairedSoEveryPartOfTheAppCopesWithIt) {
  // The cut at 250 falls on the first byte of an "é" when it counts bytes.
  const std::string url = "https://x.test/" + std::string(234, 'a') + "\xC3\xA9\xC3\xA9";
  write_log_entry(2, "Caf\xC3\xA9", "AB-12", url);
  // These are a pair of bytes that never occur in UTF-8, a lead byte without its second byte, and
  // a three-byte character missing its last byte.
  write_log_entry(3, "Broken \xFF\xFE", "CD-\xC3", "https://y.test/\xE2\x82");
  frames(40);
  tap_button("log");
  frames(40);
  // The log shows the newest entry first in rows 65 high from y 80, so entry 3 is on top and entry
  // 2 below it.
  tap(384, 80 + 65 + 30);  // entry 2, the second row
  frames(40);
  EXPECT_EQ(runtime->memory_clipboard()->text, "AB-12");
  tap_button("buttonplayconfig");
  ASSERT_EQ(runtime->recorded_urls()->asked.size(), 1u);
  // The address has 15 + 234 = 249 one-byte characters, then two of two bytes each: 253 bytes in
  // all. Keeping 250 characters keeps the first "é" whole, so 251 bytes remain.
  EXPECT_EQ(runtime->recorded_urls()->asked[0], url.substr(0, url.size() - 2));  // 250 characters
  frames(120);
  tap(384, 80 + 30);  // entry 3, bytes that are no UTF-8
  // The lone lead byte has been replaced by U+FFFD, whose UTF-8 form is these three bytes.
  EXPECT_EQ(runtime->memory_clipboard()->text, "CD-\xEF\xBF\xBD");

  const std::string dump = (data_dir / "dump.json").string();
  HeadlessScript script(*runtime);
  ASSERT_TRUE(script.execute("clipboard \xFF\xC0 pasted"));
  ASSERT_TRUE(script.execute("dump " + dump));
  std::ifstream in(dump);
  // With exceptions turned off, text that is not valid JSON gives a discarded value, which the
  // next line reports as a test failure.
  const nlohmann::json d = nlohmann::json::parse(in, nullptr, false);
  ASSERT_FALSE(d.is_discarded());
  EXPECT_EQ(d["screen"], "rm_config");
}

TEST_F(ScreensTest, ATypedCodeOver64CharactersIsNotValidAndARecordedOneIsCut) {
  state().userid = "ann@example.com";
  state().code = "pass";
  save_settings();
  open_starfall();
  runtime->memory_clipboard()->text = "";
  tap_button("buttonkey");
  dialogs().answer_text(std::string(65, 'Z'));
  frames(2);
  // A typed code that is too long is refused as a whole and not shortened to 64.
  EXPECT_EQ(state().key, "0");
  EXPECT_TRUE(toast_shown("CODE PASTED IS NOT VALID"));
  ASSERT_TRUE(runtime->settle(10));
  EXPECT_TRUE(service.bodies_of("PostYourKey").empty());

  write_my_key("101", "Starfall Tactics", "https://starfall.test/", std::string(1000, 'K'),
               record_minutes_now(), "12");
  frames(40);
  tap_button("allgames");
  frames(40);
  open_starfall();
  // A code already in the file is treated differently from a typed one: it is cut to 80 characters
  // and still shown, so 1000 become 80.
  EXPECT_EQ(state().key, std::string(80, 'K'));
  EXPECT_EQ(button("buttonkey")->uiTextValue, std::string(80, 'K'));
}

TEST_F(ScreensTest, TheCodeLogPlaceholderCopiesNothing) {
  // A text of the player's own stands in the clipboard, so even copying an empty string would be
  // noticed.
  runtime->memory_clipboard()->text = "MY-OWN-TEXT";
  frames(40);
  tap_button("log");
  frames(40);
  tap(384, 80 + 30);  // the only row: "Your Friend Codes"
  frames(5);
  EXPECT_EQ(runtime->memory_clipboard()->text, "MY-OWN-TEXT");
  EXPECT_TRUE(toasts().empty());
  EXPECT_EQ(button("buttonplayconfig"), nullptr);
  EXPECT_EQ(state().pucclickar, 1);
}

TEST_F(ScreensTest, WithoutTheSettingsFileTheCodeLogGoesOnAfterItsNewestEntry) {
  // Five entries, numbered 2 to 6. With the settings gone the counter is lost too, and the next
  // number has to come from the log itself, or a new copy would overwrite an old entry.
  for (int n = 2; n <= 6; ++n) write_log_entry(n, "Old", "OLD-" + std::to_string(n), "");
  for (const bool garbled : {false, true}) {
    if (garbled) {
      std::ofstream(data_dir / settings_file_name, std::ios::binary) << "not a settings file";
    } else {
      std::filesystem::remove(data_dir / settings_file_name);
    }
    frames(40);
    tap_button("allgames");
    frames(40);
    open_starfall();
    frames(80);
    tap(300, 262 + 50);  // copies AB-12
    const std::vector<std::string> log = code_log_items();
    // The entry from the first round is still there in the second, hence 5 + 1 and then 5 + 2. The
    // oldest entry being last shows that nothing was replaced.
    ASSERT_EQ(log.size(), garbled ? 7u : 6u);
    EXPECT_EQ(log[0], join_record("Starfall Tactics", "AB-12", "https://starfall.test/"));
    EXPECT_EQ(log.back(), join_record("Old", "OLD-2", ""));
  }
}

TEST_F(ScreensTest, EntriesPastNumber9999AreListedAndTheCounterNeverRunsOver) {
  state().contador = 9999;
  save_settings();
  frames(40);
  tap_button("allgames");
  frames(40);
  open_starfall();
  tap(300, 262 + 50);  // entry 10,000
  EXPECT_EQ(state().contador, 10000);
  frames(80);
  tap_button("log");
  frames(10);
  ui::ui_listbox_ext* log = nullptr;
  for (ui::ui_listbox_ext* l : scene().all<ui::ui_listbox_ext>())
    if (l->uiControlName == "keyslog") log = l;
  ASSERT_NE(log, nullptr);
  EXPECT_EQ(log->items.front(), join_record("Starfall Tactics", "AB-12", "https://starfall.test/"));

  // Adding one here would overflow the int. The counter has to stay where it is, and the player is
  // told that the copy was not recorded.
  state().contador = std::numeric_limits<int>::max();
  save_settings();
  frames(40);
  tap_button("allgames");
  frames(40);
  open_starfall();
  tap(300, 262 + 50);
  EXPECT_EQ(state().contador, std::numeric_limits<int>::max());
  EXPECT_TRUE(toast_shown("COULD NOT SAVE IT ON THIS DEVICE!"));
  EXPECT_EQ(code_log_items().size(), 1u);  // entry 10,000 alone: nothing was written over
}

TEST_F(ScreensTest, ARecordThatCannotBeSavedIsToldAndADamagedOneIsKeptAside) {
  // Files the app cannot write: it must say so rather than show only "CODE COPIED TO CLIPBOARD".
  std::filesystem::create_directory(data_dir / "loog.ini");
  std::filesystem::create_directory(data_dir / "tot.bin");
  open_starfall();
  tap(300, 262 + 50);
  EXPECT_TRUE(toast_shown("CODE COPIED TO CLIPBOARD"));
  EXPECT_TRUE(toast_shown("COULD NOT SAVE IT ON THIS DEVICE!"));
  std::filesystem::remove(data_dir / "loog.ini");
  std::filesystem::remove(data_dir / "tot.bin");

  // A log with parts that cannot be read is set aside whole before the new entry is written.
  const std::string damaged = "[2]\nCode=Old<!--!>OLD-2<!--!>\n\x01\x02 junk\n[3\n";
  std::ofstream(data_dir / "loog.ini", std::ios::binary) << damaged;
  frames(320);  // the toasts of the first copy are gone
  // The recent lines are cleared so that the warning looked for below can only come from the next
  // copy.
  platform::debug_log().clear_recent();
  tap(300, 262 + 165);  // copies CD-34
  EXPECT_FALSE(toast_shown("COULD NOT SAVE IT ON THIS DEVICE!"));
  std::ifstream aside(data_dir / "loog.ini.corrupt", std::ios::binary);
  EXPECT_EQ(std::string(std::istreambuf_iterator<char>(aside), {}), damaged);
  const std::vector<std::string> log = code_log_items();
  // The readable entry was carried over into the new log beside the fresh one, although the
  // damaged file was moved away.
  ASSERT_EQ(log.size(), 2u);
  EXPECT_EQ(log[1], join_record("Old", "OLD-2", ""));
  bool warned = false;
  for (const std::string& line : platform::debug_log().recent())
    warned = warned || line.find("loog.ini.corrupt") != std::string::npos;
  EXPECT_TRUE(warned);
}

TEST_F(ScreensTest, NavigationLeadsToEveryScreen) {
  // The app starts on the catalogue, so "allgames" comes last; as the first step it would pass
  // without any change of screen.
  for (const auto& [name, screen] : std::vector<std::pair<std::string, std::string>>{
           {"yourgames", "rm_yourgames"}, {"log", "rm_config"}, {"allgames", "rm_list"}}) {
    frames(40);
    tap_button(name);
    EXPECT_EQ(scene().screen_name(), screen) << name;
  }
}

}  // namespace
}  // namespace codeswap
