#include "app/screens.h"

#include "app/app.h"
#include "app/button_config.h"
#include "app/control.h"
#include "app/gameimg.h"
#include "app/keys.h"
#include "app/local_records.h"
#include "app/logo.h"
#include "app/row_renderers.h"
#include "app/saveload.h"
#include "platform/assets/asset_store.h"
#include "platform/device/colour.h"
#include "platform/scene/scene.h"
#include "ui/core/ui_button.h"
#include "ui/core/ui_button_ani.h"
#include "ui/lists/ui_listbox_ext.h"
#include "ui/text/ui_label.h"

namespace codeswap {
namespace {

using namespace platform::colours;

using platform::Scene;

// Every app control tells the controller, with user event 0.
template <class T>
T* app_control(Scene& s, double x, double y, double w, double h, const char* name, double depth = 0) {
  T* c = s.create<T>(x, y, depth);
  c->uiSetWidth = w;
  c->uiSetHeight = h;
  c->uiControlName = name;
  c->uiEventObject = platform::kind_of<control>();
  c->uiEventNum = 0;
  c->uiClickSound = s.assets().sound_number("snd_click");
  return c;
}

// A button whose image is stretched over it, created `dy` below (or `dx` beside) its place and
// easing there when `slide` is set.
ui::ui_button* image_button(Scene& s, double x, double y, double w, double h, int image, const char* text,
                            const char* name, double dx, double dy, bool slide) {
  ui::ui_button* b = app_control<ui::ui_button>(s, x + dx, y + dy, w, h, name);
  b->uiButtonSprite = image;
  b->uiSpriteScale = 0;
  b->uiTextValue = text;
  b->uiDrawBackColor = 0;
  b->uiBackColor = kOrange;  // the tint of the pressed image
  b->uiTextColor = kWhite;
  b->uiFont = 7;
  b->uiAlign = 1;
  b->uiAlignV = 1;
  if (slide) {
    b->uiMoveX = x;
    b->uiMoveY = y;
    b->uiAniMove = 1;
  }
  return b;
}

// The four navigation buttons along the bottom; SHARE slides in only on the game screen.
void navigation(Scene& s, bool share_slides) {
  struct Nav {
    const char* text;
    int image;
    const char* name;
    double below;
  } navs[] = {{"ALL GAMES", 37, "allgames", 200},
              {"YOUR GAMES", 38, "yourgames", 300},
              {"CODE LOG", 39, "log", 400},
              {"SHARE", 40, "buttonshare", 500}};
  for (int i = 0; i < 4; ++i) {
    const Nav& n = navs[i];
    const bool slide = i < 3 || share_slides;
    ui::ui_button* b = image_button(s, 5 + i * 191, 1172, 186, 100, n.image, n.text, n.name, 0, n.below, slide);
    b->uiFont = 0;
    if (i == 3) b->uiBackColor = 0;
  }
}

// A full-width list on black, rows drawn by the app's renderer `renderer`.
ui::ui_listbox_ext* list(Scene& s, double y, double h, const char* name, int renderer) {
  ui::ui_listbox_ext* l = app_control<ui::ui_listbox_ext>(s, 0, y, 768, h, name, 100);
  l->uiCustomDrawScript = renderer;
  l->maxLineHeight = 237;
  l->uiDrawHeader = 0;
  l->uiDrawBackColor = 1;
  l->uiBackColor = 0;
  l->uiBorderColor = 0;
  l->uiBorderBackColor = 0;
  return l;
}

void start_screen(Scene& s) {
  s.create<control>(0, 0);
  ui::ui_label* loading = s.create<ui::ui_label>(0, 690, -9999);
  loading->uiSetWidth = 768;
  loading->uiSetHeight = 120;
  loading->uiTextValue = "Loading...";
  loading->uiFont = 6;
  loading->uiTextColor = kWhite;
  loading->uiDrawOutlines = 2;
  loading->uiBackColor2 = kGrey;
  loading->uiDrawBackColor = 0;
  loading->uiAlign = 1;
  loading->uiAlignV = 1;
  ui::ui_button_ani* art = s.create<ui::ui_button_ani>(184, 220);
  art->uiSetWidth = 400;
  art->uiSetHeight = 400;
  art->uiButtonSprite = 2;
  art->uiSpriteScale = 0;
  art->uiDrawBackColor = 0;
  art->uiCanHover = 0;
  art->uiHoverMode = 0;
  art->uiPulse = 0.2;
  art->uiEasePulseType = 7;
  art->uiEasePulseDur = 20;
  art->uiPulseJello = 1;
  art->uiAnimated = 1;
  s.create<logo>(384, 1000);
}

void list_screen(Scene& s) {
  s.create<control>(0, 0);
  ui::ui_listbox_ext* games = list(s, 110, 1052, "clicklist", 0);
  games->items = app().state.ids;
  ui::ui_button* search = image_button(s, 184, 15, 400, 80, 8, "search", "buttonsearch", 500, 0, true);
  search->uiTextColor = kSilver;
  // The tint of the pressed image: the accent, as on the other buttons (black hid it).
  search->uiBackColor = kOrange;
  navigation(s, false);
}

void game_screen(Scene& s) {
  const AppState& st = app().state;
  s.create<control>(0, 0);
  s.create<gameimg>(0, 0, 200);
  list(s, 262, 900, "addcode", 2)->items.clear();
  const double half = s.width() / 2.0;
  ui::ui_button* play = image_button(s, half + 82, 75, 287, 119, 6, "PLAY NOW", "buttonplay", 0, 0, false);
  play->uiFont = 6;
  const bool has_page = st.giveaway >= 0 && st.giveaway < static_cast<int>(st.url.size()) && !st.url[st.giveaway].empty();
  play->uiEnabled = has_page ? 1 : 0;
  // A button's image keeps its opacity when the button is disabled; this one must look it too.
  if (!has_page) play->uiAlpha = 0.5;
  ui::ui_button* key = image_button(s, half - 369, 75, 287, 119, 5, "", "buttonkey", 0, 0, false);
  // The player's code shows whole however long; the face is narrow, so a long one may take a
  // third line rather than shrink below a legible size.
  key->uiWholeLines = 3;
  if (st.userid == "Email") {
    key->uiTextValue = "REGISTER";
    key->uiFont = 6;
  } else {
    key->uiTextValue = st.code == "0" ? "VALIDATE EMAIL" : "PASTE CODE";
    key->uiFont = 7;
  }
  navigation(s, true);
}

void your_games_screen(Scene& s) {
  s.create<control>(0, 0);
  const std::vector<std::string>& keytype = app().state.keytype;
  list(s, 20, 1142, "clicklist", 1)->items = your_games_items(!keytype.empty() && keytype[0] == "Promo");
  navigation(s, false);
}

void code_log_screen(Scene& s) {
  s.create<control>(0, 0);
  ui::ui_listbox_ext* log = app_control<ui::ui_listbox_ext>(s, 20, 80, 728, 1070, "keyslog", 100);
  log->uiBorderBackColor = kOrange;
  log->uiBackColor = 0;
  log->uiBorderColor = kOrange;
  log->uiTextLabel = "My Code Log";
  log->uiDrawBackColor = 1;
  log->uiDrawHeader = 0;
  log->uiCustomDrawScript = 6;
  log->uiHoverSelect = 1;
  log->uiFont = s.assets().font_number("font_ui_narrow");
  log->items = code_log_items();
  navigation(s, false);
}

}  // namespace

void add_screens(Scene& scene) {
  register_row_renderers();
  // The controller comes first on every screen, so its start-up runs before anything else.
  scene.add_screen({"rm_start", start_screen, [](Scene&) { start_request("GetList"); }});
  scene.add_screen({"rm_list", list_screen, nullptr});
  scene.add_screen({"rm_giveaway", game_screen, [](Scene& s) { s.create<keys>(s.width() / 2.0, 55); }});
  scene.add_screen({"rm_yourgames", your_games_screen, nullptr});
  scene.add_screen({"rm_config", code_log_screen, nullptr});
}

}  // namespace codeswap
