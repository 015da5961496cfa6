#include "app/row_renderers.h"

#include <algorithm>
#include <cstdint>
#include <functional>
#include <string_view>

#include "app/app.h"
#include "app/clipboard_operations.h"
#include "app/local_records.h"
#include "app/search_match.h"
#include "platform/assets/asset_store.h"
#include "platform/device/colour.h"
#include "platform/render/renderer.h"
#include "platform/scene/scene.h"
#include "ui/core/text_fit.h"
#include "ui/core/ui_defaults.h"

namespace codeswap {
namespace {

using namespace platform::colours;

constexpr int pill_fill = 0x3C3C3C, pill_rim = 0x6A6A6A;

// Draws a code whole in the current font, within `width` by `height`: centred horizontally on
// cx, and at y by `valign`. A player must be able to read and check every character.
void draw_code(platform::Renderer& r, const std::string& code, double cx, double y, double width,
               double height, platform::VAlign valign) {
  // A line break or a tab in a posted code would break the line or draw as a box.
  std::string one_line = code;
  for (char& c : one_line)
    if (static_cast<unsigned char>(c) < 0x20) c = ' ';
  const ui::WholeText fit = ui::fit_whole(r, one_line, width, height, ui::legible_line_height);
  r.set_halign(platform::HAlign::center);
  r.set_valign(valign);
  r.draw_text_transformed(cx, y, fit.markup, fit.scale, fit.scale, 0);
  r.set_halign(platform::HAlign::left);
  r.set_valign(platform::VAlign::top);
}

// Steps 2 to 5 of a catalogue row: kind image, title, count and kind caption.
void draw_catalogue_row(platform::Renderer& r, const platform::AssetStore& assets, int c, double x, double y) {
  const AppState& s = app().state;
  const std::string keytype = c < static_cast<int>(s.keytype.size()) ? s.keytype[c] : "";
  const std::string title = c < static_cast<int>(s.game.size()) ? s.game[c] : "";
  r.draw_image(assets.image_number("sp_" + keytype), 0, x + 384, y + 75);
  r.set_font(assets.font_number("font_game_title"));
  r.set_colour(kWhite);
  r.set_halign(platform::HAlign::right);
  // A name is drawn as it stands: its "#" is no line break. A long one takes two lines at most,
  // set a little below the row's top edge and clear of the caption under them.
  const std::string drawn = platform::escape_markup(title);
  if (r.text_width(drawn) > 440)
    r.draw_text_ext(x + 580, y + 12, ui::clamp_lines(r, title, 440, 2), 50, 440);
  else
    r.draw_text(x + 580, y + 45, drawn);
  if (keytype != "Promo") {
    r.set_colour(kSilver);
    r.set_halign(platform::HAlign::center);
    const std::string count = c < static_cast<int>(s.totalcodes.size()) ? s.totalcodes[c].to_text() : "";
    r.set_valign(platform::VAlign::middle);
    r.draw_text(x + 675, y + 50, count);
    r.set_valign(platform::VAlign::top);
    r.set_font(assets.font_number("font_game_title_small"));
    r.set_halign(platform::HAlign::right);
    r.draw_text(x + 580, y + 110, keytype + " Codes");
  }
  r.set_halign(platform::HAlign::left);
  r.set_colour(kWhite);
}

}  // namespace

int catalogue_row_for(const std::vector<std::string>& items, int index, bool your_games) {
  if (index < 0 || index >= static_cast<int>(items.size())) return -1;
  const std::vector<std::string>& ids = app().state.ids;
  // The placeholder (and a promotional entry) stands for the catalogue row of its own index.
  if (!your_games || platform::AsReceived::from_text(items[index]).to_number() == 0)
    return index < static_cast<int>(ids.size()) ? index : -1;
  const auto it = std::find(ids.begin(), ids.end(), items[index]);
  return it == ids.end() ? -1 : static_cast<int>(it - ids.begin());
}

namespace {

// The search text as it stood when the catalogue list began this frame's rows: one look-up a
// frame, not one a row.
std::string catalogue_filter = "search";
// Whether no title matches it this frame; worked out again only when the filter or the titles
// change (`no_match_key` says for which they last were).
bool catalogue_no_match = false;
bool no_match_found = false;
std::uint64_t no_match_key = 0;

std::uint64_t mix(std::uint64_t hash, std::string_view text) {
  return hash * 1099511628211ull ^ std::hash<std::string_view>{}(text);
}

// Catalogue rows are hidden by the search text.
std::uint64_t catalogue_height_key(const ui::ui_defaults&) {
  const ui::ui_defaults* search = find_control("buttonsearch");
  catalogue_filter = search ? search->uiTextValue : "search";
  catalogue_no_match = false;
  if (catalogue_filter == "search") return 0;
  std::uint64_t key = mix(1, catalogue_filter);
  for (const std::string& title : app().state.game) key = mix(key, title);
  if (key != no_match_key) {
    const std::vector<std::string>& game = app().state.game;
    no_match_found = std::none_of(game.begin(), game.end(), [](const std::string& title) {
      return search_matches(title, catalogue_filter);
    });
    no_match_key = key;
  }
  catalogue_no_match = no_match_found;
  return key;
}

// Code rows are hidden once copied, and missing past the codes held.
std::uint64_t codes_height_key(const ui::ui_defaults&) {
  const AppState& s = app().state;
  std::uint64_t key = s.codes_code.size() * 2 + (s.codes_unfetched ? 1 : 0);
  for (const int added : s.codes_added) key = key * 31 + static_cast<std::uint64_t>(added != 0);
  return key;
}

}  // namespace

// A row in place of a list's rows, saying why there are none: silver, centred across the row
// at `mid` below its top.
double draw_notice_row(const ui::RowDraw& row, const char* text, double height, double mid) {
  platform::Scene& scene = row.list->scene();
  platform::Renderer& r = scene.renderer();
  r.set_font(scene.assets().font_number("font_game_title_small"));
  r.set_colour(kSilver);
  r.set_halign(platform::HAlign::center);
  r.set_valign(platform::VAlign::middle);
  r.draw_text_ext(row.x + 384, row.y + mid, text, -1, 700);
  r.set_valign(platform::VAlign::top);
  r.set_halign(platform::HAlign::left);
  r.set_colour(kWhite);
  return height;
}

double listbox_drawline(const ui::RowDraw& row) {
  const AppState& s = app().state;
  const std::string& filter = catalogue_filter;
  if (catalogue_no_match)
    return row.row == 0 ? draw_notice_row(row, no_game_matches_text, 150, 75) : 0;
  const std::string title = row.row < static_cast<int>(s.game.size()) ? s.game[row.row] : "";
  if (filter != "search" && !search_matches(title, filter)) return 0;
  draw_catalogue_row(row.list->scene().renderer(), row.list->scene().assets(), row.row, row.x, row.y);
  return 150;
}

double listbox_yourgames(const ui::RowDraw& row) {
  platform::Scene& scene = row.list->scene();
  std::vector<std::string> items(static_cast<size_t>(row.row) + 1);
  items[row.row] = row.item;
  const int c = catalogue_row_for(items, row.row, true);
  if (c >= 0) {
    draw_catalogue_row(scene.renderer(), scene.assets(), c, row.x, row.y);
    return 150;
  }
  platform::Renderer& r = scene.renderer();
  r.set_colour(kSilver);
  if (platform::AsReceived::from_text(row.item).to_number() == 0) {
    // The placeholder with no catalogue row to show: nothing stored yet.
    r.set_font(scene.assets().font_number("font_game_title_small"));
    r.set_halign(platform::HAlign::center);
    r.set_valign(platform::VAlign::middle);
    r.draw_text(row.x + 384, row.y + 75, "no games yet");
    r.set_valign(platform::VAlign::top);
  } else {
    // A stored game the catalogue no longer holds: its id, so the row is not blank.
    r.set_font(scene.assets().font_number("font_game_title"));
    r.set_halign(platform::HAlign::right);
    r.draw_text(row.x + 580, row.y + 45, "Game " + row.item);
  }
  r.set_halign(platform::HAlign::left);
  r.set_colour(kWhite);
  return 150;
}

double listbox_addcode(const ui::RowDraw& row) {
  const AppState& s = app().state;
  const int r_index = row.row;
  if (s.codes_unfetched && r_index == static_cast<int>(s.codes_code.size())) {
    // A pill, as the app's other buttons, so that it reads as something to tap; high in its
    // tall row, clear of the toasts that rise from below it. The whole row takes the tap.
    platform::Renderer& r = row.list->scene().renderer();
    r.set_colour(pill_fill);
    r.draw_roundrect(row.x + 44, row.y + 16, row.x + 724, row.y + 96, 80, 80, false);
    r.set_colour(pill_rim);
    r.draw_roundrect(row.x + 44, row.y + 16, row.x + 724, row.y + 96, 80, 80, true);
    return draw_notice_row(row, codes_unfetched_text, 200, 56);
  }
  if (r_index < 0 || r_index >= static_cast<int>(s.codes_code.size())) return 0;
  if (r_index < static_cast<int>(s.codes_added.size()) && s.codes_added[r_index] != 0) return 0;
  platform::Scene& scene = row.list->scene();
  platform::Renderer& r = scene.renderer();
  const platform::AssetStore& assets = scene.assets();
  const bool each_other = r_index < static_cast<int>(s.codes_eachother.size()) && s.codes_eachother[r_index] != 0;
  r.draw_image(assets.image_number(each_other ? "sp_addeachother" : "sp_addcopy"), 0, row.x, row.y);
  const std::string& code = s.codes_code[r_index];
  r.set_font(assets.font_number("font_key"));
  const double width = r.text_width(code);
  if (width >= 590) r.set_font(assets.font_number("font_key_supersmall"));
  else if (width >= 485) r.set_font(assets.font_number("font_key_small"));
  r.set_colour(kDarkRed);
  // The light card spans x + 8 to x + 552 and y + 6 to y + 106; the code keeps clear of its
  // notches and edges.
  draw_code(r, code, row.x + 280, row.y + 55, 500, 84, platform::VAlign::middle);
  r.set_colour(kWhite);
  return 115;
}

double my_keys(const ui::RowDraw& row) {
  platform::Renderer& r = row.list->scene().renderer();
  const LogRecord record = parse_record(row.item);
  if (row.selected) r.draw_rectangle_colour(row.x, row.y, row.x + row.width, row.y + 65, 0, 0, 8421376, 8421376, false);
  r.set_font(row.list->uiFont);
  r.set_colour(kWhite);
  r.draw_text(row.x + 50, row.y + 2, platform::escape_markup(record.title));
  r.set_colour(kOrange);
  // The code starts at y + 30 and stays above the row's bottom line; centred on 384, it keeps
  // clear of the list's edges, the nearer of which is 344 px away.
  draw_code(r, record.code, 384, row.y + 30, 664, 34, platform::VAlign::top);
  r.draw_line_colour(row.x, row.y + 65, row.x + row.width, row.y + 65, 1, kOrange, kOrange);
  r.set_colour(kWhite);
  return 65;
}

void register_row_renderers() {
  auto& table = ui::routines().row_renderers;
  table[0] = listbox_drawline;
  table[1] = listbox_yourgames;
  table[2] = listbox_addcode;
  table[6] = my_keys;
  auto& keys = ui::routines().row_height_keys;
  keys[0] = catalogue_height_key;
  keys[2] = codes_height_key;
}

}  // namespace codeswap
