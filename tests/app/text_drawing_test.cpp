// What the screens draw, judged from screenshots as a player would: every name and code readable,
// whole, inside its box and clear of its neighbours.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "app/clipboard.h"
#include "app/local_records.h"
#include "app/saveload.h"
#include "app/settings_file.h"
#include "app_fixture.h"
#include "platform/assets/asset_store.h"
#include "platform/audio/audio.h"
#include "platform/scene/scene.h"
#include "screenshot_fixture.h"
#include "ui/core/ui_button.h"
#include "ui/lists/ui_listbox_ext.h"

namespace codeswap {
namespace {

struct Game {
  std::string id, name, keytype = "Friend", url = "https://game.test/";
};

std::string catalogue_of(const std::vector<Game>& games) {
  nlohmann::json data = nlohmann::json::array();
  for (const Game& g : games)
    data.push_back({{"idd", g.id},
                    {"game", g.name},
                    {"keytype", g.keytype},
                    {"totalcodes", 3},
                    {"url", g.url},
                    {"noreciprocal", "0"},
                    {"nouniversal", "0"}});
  return nlohmann::json{{"data", data}}.dump();
}

std::string codes(const std::string& game, const std::vector<std::string>& list) {
  nlohmann::json data = nlohmann::json::array();
  for (size_t i = 0; i < list.size(); ++i)
    data.push_back({{"idgame", game},
                    {"idd", 30 + i},
                    {"code", list[i]},
                    {"iduser", 4},
                    {"eachother", i % 2}});
  return nlohmann::json{{"error", 0}, {"data", data}}.dump();
}

bool dark_red(Rgb c) { return c.r > 90 && c.g < c.r / 2 && c.b < c.r / 2; }
bool white(Rgb c) { return std::min({c.r, c.g, c.b}) > 225; }
bool orange(Rgb c) { return c.r > 210 && c.g > c.r / 2 && c.g < c.r * 4 / 5 && c.b < c.r / 2; }
bool silver_or_white(Rgb c) { return std::min({c.r, c.g, c.b}) > 150; }

// The separate marks a code drawn whole leaves: one a character, but two glyphs may touch.
int whole(const std::string& code) { return static_cast<int>(code.size()) - 2; }

// The catalogue list's rows are 150 px tall from y 110; the codes list's 115 px from y 262.
constexpr int list_top = 110, row_h = 150, codes_top = 262, code_h = 115;

class TextDrawingTest : public AppTest {
 protected:
  TextDrawingTest() { draws_pixels = true; }  // it takes screenshots
  void start(const std::vector<Game>& games,
             const std::vector<std::string>& game_codes = {"AB-12"}) {
    service.answer("GetList", catalogue_of(games));
    service.answer("ListFriendCodes", codes(games.front().id, game_codes));
    start_app();
    settle_frame();
    frames(40);  // the buttons slide in
  }
  // Opens catalogue row r and lets its codes arrive.
  void open_game(int r) {
    tap(384, list_top + row_h * r + 75);
    ASSERT_EQ(scene().screen_name(), "rm_giveaway");
    settle_frame();
    frames(40);
  }
};

// DejaVu draws every character it lacks as the same empty box: the names and their characters
// in another order would look alike.
TEST_F(TextDrawingTest, NamesInJapaneseChineseAndKoreanDrawInTheirOwnGlyphs) {
  const std::vector<Game> games = {
      {"101", "\u661f\u7a7a\u306e\u65c5"},        {"102", "\u65c5\u306e\u7a7a\u661f"},
      {"103", "\ud55c\uad6d\uc5b4 \uac8c\uc784"}, {"104", "\uac8c\uc784 \ud55c\uad6d\uc5b4"},
      {"105", "\u4e2d\u6587\u6e38\u620f"},        {"106", "\u620f\u6e38\u6587\u4e2d"}};
  start(games);
  const Screenshot shot(*runtime);
  for (int pair = 0; pair < 3; ++pair) {
    SCOPED_TRACE(games[pair * 2].name);
    const int a = list_top + row_h * pair * 2, b = a + row_h;
    // The title's band: right-aligned at x 580, above the kind caption.
    const std::vector<bool> first = shot.mask(140, a + 30, 600, a + 95, white);
    const std::vector<bool> second = shot.mask(140, b + 30, 600, b + 95, white);
    int differing = 0, inked = 0;
    for (size_t i = 0; i < first.size(); ++i) {
      differing += first[i] != second[i];
      inked += first[i];
    }
    EXPECT_GT(inked, 200) << "the name is drawn";
    EXPECT_GT(differing, inked / 4) << "the characters look alike: boxes";
    // Measured as drawn: the right-aligned name ends at x 580.
    EXPECT_NEAR(shot.bounds(140, a + 30, 600, a + 95, white).right, 580, 5);
  }
}

TEST_F(TextDrawingTest, EveryCodeShowsWholeAndLegibleOnItsCardTheKeyButtonAndTheLog) {
  const std::string longest = "QWERTYUIOP-ASDFGHJKLZ-XCVBNM1234-5678900987-POIUYTREWQ-LKJHGFDSA";
  ASSERT_EQ(longest.size(), 64u);
  const std::vector<std::string> list = {"AB-12", std::string(30, 'M'), std::string(40, 'W'),
                                         longest};
  start({{"101", "Starfall"}}, list);
  write_my_key("101", "Starfall", "https://game.test/", longest, record_minutes_now());
  write_log_entry(2, "Starfall", longest, "https://game.test/");
  open_game(0);
  const Screenshot game(*runtime);

  for (size_t i = 0; i < list.size(); ++i) {
    SCOPED_TRACE(list[i]);
    const int top = codes_top + code_h * static_cast<int>(i);
    // The light card spans x 8 to 552 and its row's y + 6 to y + 106.
    const PixelBox ink = game.bounds(0, top, 768, top + code_h, dark_red);
    ASSERT_FALSE(ink.empty());
    EXPECT_GE(ink.left, 18);
    EXPECT_LE(ink.right, 542);
    EXPECT_GE(ink.top, top + 8);
    EXPECT_LE(ink.bottom, top + 104);
    EXPECT_GE(game.marks(0, top, 768, top + code_h, dark_red), whole(list[i]))
        << "every character is drawn";
    for (const auto& [from, to] : game.bands(0, top, 768, top + code_h, dark_red))
      EXPECT_GE(to - from + 1, 11) << "each line is legible";
  }

  // The key button, 287 by 119 at (15, 75), shows the player's own code in font 8 or larger.
  const PixelBox key = game.bounds(15, 75, 299, 194, white);
  ASSERT_FALSE(key.empty());
  EXPECT_GE(key.left, 19);
  EXPECT_LE(key.right, 297);
  EXPECT_GE(game.marks(15, 75, 299, 194, white), whole(longest));
  for (const auto& [from, to] : game.bands(15, 75, 299, 194, white)) EXPECT_GE(to - from + 1, 9);

  // The code log's first row spans y 80 to its orange line at 144, inside the list's orange frame
  // (x 20 to 747);
  // the code's line starts 30 px into the row.
  tap_button("log");
  frames(40);
  ASSERT_EQ(scene().screen_name(), "rm_config");
  const Screenshot log(*runtime);
  const PixelBox logged = log.bounds(22, 108, 746, 144, orange);
  ASSERT_FALSE(logged.empty());
  EXPECT_GE(logged.left, 26);
  EXPECT_LE(logged.right, 742);
  EXPECT_GE(log.marks(22, 108, 746, 144, orange), whole(longest));
  for (const auto& [from, to] : log.bands(22, 108, 746, 144, orange)) EXPECT_GE(to - from + 1, 11);
}

TEST_F(TextDrawingTest, ALongTitleKeepsTwoLinesClearOfItsCaptionAndAHashStaysInTheName) {
  start({{"101", "The Extraordinarily Long Chronicles of the Forgotten Kingdom Beyond the Sea"},
         {"102", "Guild #1 Heroes"}});
  const Screenshot shot(*runtime);
  // Row 0: two lines of white title, starting clear of the card's top edge (y + 5), ending
  // above the silver caption at y + 110, and wrapped at 440 px from the right edge at 580.
  const int top = list_top;
  const auto lines = shot.bands(140, top, 600, top + 108, white);
  ASSERT_EQ(lines.size(), 2u);
  EXPECT_GE(lines.front().first, top + 12);
  const auto caption = shot.bands(400, top + 100, 600, top + 145, silver_or_white);
  ASSERT_FALSE(caption.empty());
  EXPECT_LT(lines.back().second + 3, caption.front().first);
  EXPECT_GE(shot.bounds(130, top, 600, top + 108, white).left, 140);  // right of the kind icon
  // Row 1: one line, 45 px below the row's top; "#1" is not a line break.
  const auto hash = shot.bands(140, top + row_h, 600, top + row_h + 108, white);
  ASSERT_EQ(hash.size(), 1u);
  EXPECT_GE(hash.front().first, top + row_h + 45);
}

TEST_F(TextDrawingTest, TheGameScreensTitleTakesTwoLinesAtMostAboveTheButtons) {
  struct Case {
    std::string name;
    size_t lines;
  } cases[] = {{"Starfall", 1},
               {"The Extraordinarily Long Chronicles of the Forgotten Kingdom Beyond the Sea", 2},
               {std::string(30, 'W') + " " + std::string(60, 'M') + " and more and more", 2}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    runtime.reset();
    start({{"101", c.name}});
    open_game(0);
    const Screenshot shot(*runtime);
    // Above the key and play buttons, which start at y 75, and inside the screen's margins.
    const auto lines = shot.bands(0, 0, 768, 74, white);
    EXPECT_EQ(lines.size(), c.lines);
    const PixelBox ink = shot.bounds(0, 0, 768, 74, white);
    ASSERT_FALSE(ink.empty());
    EXPECT_GE(ink.left, 20);
    EXPECT_LE(ink.right, 748);
    EXPECT_GT(ink.top, 0);
    EXPECT_EQ(shot.bounds(0, 74, 768, 76, white).empty(), true) << "clear of the buttons";
  }
}

TEST_F(TextDrawingTest, ACodeHoldingALineBreakOrATabDrawsOnOneLine) {
  const std::vector<std::string> list = {"AB-12\nCD-34", "EF-56\tGH-78", "IJ\r\nKL"};
  start({{"101", "Starfall"}}, list);
  open_game(0);
  const Screenshot game(*runtime);
  for (size_t i = 0; i < list.size(); ++i) {
    SCOPED_TRACE(i);
    const int top = codes_top + code_h * static_cast<int>(i);
    EXPECT_EQ(game.bands(0, top, 768, top + code_h, dark_red).size(), 1u);
  }
}

// The toast's text is shaded from grey at its top to white at its bottom: on every row of it,
// its brightest (fully inked) pixel must stand out from the plate beside it. The plate, not
// what lies under it, makes that contrast: over a light card (x - 320) and over the black list
// beside the cards (x + 200) it has the same colour.
void expect_readable_toast(const Screenshot& shot, const clipboard& toast) {
  const int x = static_cast<int>(toast.x), y = static_cast<int>(toast.y);
  const auto text =
      shot.bands(x - 250, y - 16, x + 180, y + 20, [](Rgb c) { return luminance(c) > 0.1; });
  ASSERT_EQ(text.size(), 1u);
  // The band's first and last rows only touch the glyphs' edges.
  for (int row = text.front().first + 1; row < text.front().second; ++row) {
    Rgb brightest;
    for (int col = x - 250; col < x + 180; ++col)
      if (luminance(shot.at(col, row)) > luminance(brightest)) brightest = shot.at(col, row);
    const Rgb over_card = shot.at(x - 320, row), over_black = shot.at(x + 200, row);
    EXPECT_GE(contrast(brightest, over_card), 4.5) << "row " << row - y;
    EXPECT_NEAR(over_card.r, over_black.r, 3) << "row " << row - y;
    EXPECT_NEAR(over_card.g, over_black.g, 3) << "row " << row - y;
    EXPECT_NEAR(over_card.b, over_black.b, 3) << "row " << row - y;
  }
}

TEST_F(TextDrawingTest, AToastAtFullOpacityStandsOutOverTheLightCodeCards) {
  start({{"101", "Starfall"}}, {"AB-12", "CD-34", "EF-56"});
  open_game(0);
  tap(300, codes_top + 50);  // copies the first code: its toast starts at y 500
  clipboard* copied = nullptr;
  for (clipboard* t : scene().all<clipboard>())
    if (t->textclipboard == "CODE COPIED TO CLIPBOARD") copied = t;
  ASSERT_NE(copied, nullptr);
  while (copied->toast_alpha < 1) frames(1);
  // It has risen over the cards.
  ASSERT_GT(copied->y, codes_top + 20);
  ASSERT_LT(copied->y, codes_top + 3 * code_h);
  expect_readable_toast(Screenshot(*runtime), *copied);
}

TEST_F(TextDrawingTest, TheCodeLogsToastRisesInFrontOfItsPlayNowButton) {
  start({{"101", "Starfall"}});
  write_log_entry(2, "Starfall", "AB-12", "https://game.test/");
  tap_button("log");
  frames(40);
  tap(384, 112);  // the logged code: copied, with a toast at y 600 and PLAY NOW sliding up
  frames(40);
  ui::ui_button* play = button("buttonplayconfig");
  ASSERT_NE(play, nullptr);
  const auto shown = scene().all<clipboard>();
  ASSERT_EQ(shown.size(), 1u);
  const clipboard& toast = *shown.front();
  ASSERT_GT(toast.y, play->y + 20);
  ASSERT_LT(toast.y, play->y + 100);
  // The toast's dark plate, not the green button, lies where both are.
  const Screenshot shot(*runtime);
  const Rgb plate = shot.at(static_cast<int>(toast.x) - 320, static_cast<int>(toast.y));
  const Rgb face = shot.at(static_cast<int>(toast.x) - 320, static_cast<int>(play->y) + 100);
  EXPECT_LT(luminance(plate), luminance(face) / 2);
}

TEST_F(TextDrawingTest, WithAnEmptyCatalogueYourGamesShowsAPlainNoGamesRow) {
  service.answer("GetList", R"({"data":[]})");
  start_app();
  settle_frame();
  frames(40);
  ASSERT_EQ(scene().screen_name(), "rm_list");
  tap_button("yourgames");
  frames(40);
  ASSERT_EQ(scene().screen_name(), "rm_yourgames");
  const Screenshot shot(*runtime);
  // The your-games list starts at y 20: its one row shows a short caption centred on the row.
  const PixelBox text = shot.bounds(0, 20, 768, 170, silver_or_white);
  ASSERT_FALSE(text.empty());
  EXPECT_NEAR((text.left + text.right) / 2.0, 384, 6);
  EXPECT_LT(text.right - text.left, 250);
}

TEST_F(TextDrawingTest, APlayNowButtonWithoutAPageLooksDimmedImageAndAll) {
  start({{"101", "Starfall"}, {"102", "No Page", "Friend", ""}});
  // The green of PLAY NOW's face, above its caption.
  const auto green = [](const Screenshot& s) {
    double sum = 0;
    for (int x = 500; x < 720; ++x) sum += s.at(x, 90).g - (s.at(x, 90).r + s.at(x, 90).b) / 2.0;
    return sum;
  };
  open_game(0);
  const double with_page = green(Screenshot(*runtime));
  tap_button("allgames");
  frames(40);
  open_game(1);
  ASSERT_EQ(button("buttonplay")->uiEnabled, 0);
  EXPECT_LT(green(Screenshot(*runtime)), with_page * 0.6);
}

TEST_F(TextDrawingTest, TheSearchButtonShowsItIsPressed) {
  start({{"101", "Starfall"}});
  ui::ui_button* search = button("buttonsearch");
  ASSERT_NE(search, nullptr);
  const int x1 = static_cast<int>(search->x) + 10,
            x2 = static_cast<int>(search->x + search->width()) - 10;
  const int y = static_cast<int>(search->y + search->height() / 2);
  const auto brightness = [&](const Screenshot& s) {
    double sum = 0;
    for (int x = x1; x < x2; ++x) sum += s.at(x, y).r + s.at(x, y).g + s.at(x, y).b;
    return sum;
  };
  const double up = brightness(Screenshot(*runtime));
  scene().input().press_pointer(search->x + 20, search->y + 20);
  frames(2);
  const double down = brightness(Screenshot(*runtime));
  EXPECT_GT(down, up * 0.6) << "pressed, the button must not turn black";
  scene().input().release_pointer(search->x + 20, search->y + 20);
}

TEST_F(TextDrawingTest, TheResubmitAndTheCodeLogsPlayNowButtonsClick) {
  start({{"101", "Starfall"}});
  state().userid = "ann@example.com";
  state().code = "pass";
  save_settings();
  write_my_key("101", "Starfall", "https://game.test/", "KEY-1", record_minutes_now() - 700);
  write_log_entry(2, "Starfall", "AB-12", "https://game.test/");
  platform::RecordingAudio audio;
  scene().set_audio(&audio);
  const int click = scene().assets().sound_number("snd_click");
  open_game(0);
  service.answer("PostYourKey", R"({"error":1,"id_codeadded":5})");
  ASSERT_NE(button("resubmit"), nullptr);
  audio.played.clear();
  tap_button("resubmit");
  ASSERT_FALSE(audio.played.empty());
  EXPECT_EQ(audio.played.back().sound, click);

  tap_button("log");
  frames(40);
  tap(384, 112);
  frames(40);
  ASSERT_NE(button("buttonplayconfig"), nullptr);
  audio.played.clear();
  tap_button("buttonplayconfig");
  ASSERT_FALSE(audio.played.empty());
  EXPECT_EQ(audio.played.back().sound, click);
  scene().set_audio(nullptr);
}

}  // namespace
}  // namespace codeswap
