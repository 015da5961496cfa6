#include "app/control.h"

#include <cctype>

#include <limits>

#include "app/app.h"
#include "app/clipboard.h"
#include "app/clipboard_operations.h"
#include "app/incoming_text.h"
#include "app/keys.h"
#include "app/local_records.h"
#include "app/row_renderers.h"
#include "app/saveload.h"
#include "app/settings_file.h"
#include "app/validation.h"
#include "platform/assets/asset_store.h"
#include "platform/device/analytics.h"
#include "platform/device/debug_log.h"
#include "platform/device/mobile_extension.h"
#include "platform/device/url_opener.h"
#include "platform/dialogs/dialogs.h"
#include "platform/scene/scene.h"
#include "ui/core/ui_button.h"
#include "ui/lists/ui_listbox_ext.h"

namespace codeswap {
namespace {

// Slots of the countdown array; on_countdown gets the same number back when a slot runs out.
constexpr int guard_timer = 0, log_slide_timer = 1, log_remove_timer = 2, hide_row_timer = 3;

AppState& st() { return app().state; }

// Picks the open game's entry from one of the per-game lists. An index of -1 or past the end gives
// an empty text, which open_url then ignores.
std::string giveaway_text(const std::vector<std::string>& rows) {
  const int g = st().giveaway;
  return g >= 0 && g < static_cast<int>(rows.size()) ? rows[g] : "";
}

double number_of(const std::string& text) { return platform::AsReceived::from_text(text).to_number(); }

}  // namespace

void controller_startup(AppState& s) {
  s.pucclickar = 1;
  s.pucclickar2 = 1;
  // key_button compares userid with "Email" and code with "0" to tell how far the player has got.
  // The defaults are set before load_settings runs, so that they cannot overwrite what it loads.
  s.userid = "Email";
  s.code = "0";
  // Zero marks a dialog as not opened. on_dialog rules it out before it compares ids, so an event
  // with id 0 matches none of the four.
  s.msg = s.search = s.msgok = s.codeok = 0;
  s.itemid = -1;
  s.clear_codes();
  s.pc = s.browser = s.ps4 = s.xboxone = 0;
  // A desktop build counts as the Windows desktop, which reports itself as Android.
  using platform::OsType;
  switch (app().services.system.type) {
    case OsType::kWindowsDesktop:
    case OsType::kAndroid: s.android = 1, s.ios = 0, s.windowsphone = 0; break;
    case OsType::kIos: s.android = 0, s.ios = 1, s.windowsphone = 0; break;
    case OsType::kWindowsPhone: s.android = 0, s.ios = 0, s.windowsphone = 1; break;
    case OsType::kOther: break;
  }
  // When load_settings returns false, the log counter is taken from the log itself. With 7 as the
  // newest entry contador becomes 7, and copy_code, which adds 1 first, writes entry 8 instead of
  // replacing one.
  if (!load_settings(s)) s.contador = newest_log_entry();
}

void control::on_create() { controller_startup(st()); }

void control::on_step() { check_waiting_address(); }

// Runs on every step and right after an address is confirmed. The flag is cleared before the
// request starts, so one confirmation sends one CheckEmail however long it had to wait.
void control::check_waiting_address() {
  if (check_email_waiting && !any_request_in_flight()) {
    check_email_waiting = false;
    start_request("CheckEmail");
  }
}

void control::on_user(int n, platform::InstanceId other) {
  if (n != 0) return;
  auto* sender = scene().find_as<ui::ui_defaults>(other);
  if (!sender) return;
  const std::string& name = sender->uiControlName;
  if (name == "clicklist") open_game(sender);
  else if (name == "buttonplay") {
    // key_button sets this guard to 0 while it waits for an e-mail answer, so the play button does
    // nothing until on_dialog sets it back.
    if (st().pucclickar2 == 1) {
      analytics(std::to_string(st().giveaway) + "-Play-Button", "ClickPlayButton");
      open_url(giveaway_text(st().url));
    }
  } else if (name == "buttonkey") key_button();
  else if (name == "addcode") copy_code(sender);
  else if (name == "resubmit") resubmit(sender);
  else if (name == "buttonshare") share();
  else if (name == "buttonsearch") search();
  else if (name == "keyslog") copy_logged_code(sender);
  else if (name == "buttonplayconfig") {
    analytics("Click-Play-Config", "ClickPlayButton");
    open_url(log_url);
  } else if (name == "allgames") scene().goto_screen("rm_list");
  else if (name == "yourgames") scene().goto_screen("rm_yourgames");
  else if (name == "log") scene().goto_screen("rm_config");
}

void control::open_game(platform::Instance* sender) {
  auto* list = dynamic_cast<ui::ui_listbox_ext*>(sender);
  if (!list) return;
  const int i = list->itemindex;
  if (i < 0 || i >= static_cast<int>(list->items.size())) return;
  // The position in the list is turned into a catalogue row first, because giveaway and url are
  // indexed by the catalogue and not by what the list shows.
  const int row = catalogue_row_for(list->items, i, scene().screen_name() == "rm_yourgames");
  if (row < 0) return;  // a stored game the catalogue no longer holds
  // An item that reads as a number other than 0 opens the game screen. Any other item opens its
  // web page, and only from a tap above y 230.
  if (number_of(list->items[i]) != 0) {
    st().giveaway = row;
    scene().goto_screen("rm_giveaway");
  } else if (scene().input().pointer_y < 230) {
    open_url(st().url[row]);
  }
}

// Goes through three stages: without an address it asks for one, with an address but no code it
// asks to correct the address, and with both it handles the player's own key. That key is pasted
// when it is "0", replaced when resubmit is 1, and otherwise held back by the cool-down.
void control::key_button() {
  AppState& s = st();
  if (s.pucclickar2 != 1 || s.pucclickar != 1) return;
  platform::Dialogs* dialogs = app().services.dialogs;
  if (s.userid == "Email") {
    s.msg = dialogs ? dialogs->get_string("What's your email?", "") : 0;
    s.pucclickar2 = 0;
  } else if (s.code == "0") {
    for (saveload* r : scene().all<saveload>()) scene().destroy(r);
    s.msg = dialogs ? dialogs->get_string("Check if your email is correct.", s.userid) : 0;
    s.pucclickar2 = 0;
    analytics(std::to_string(s.giveaway) + "-Email-Incorrect", "GetKey");
  } else {
    analytics(std::to_string(s.giveaway) + "-Succed", "GetKey");
    if (s.key == "0") {
      // The clipboard text is only a suggestion that fills the dialog; on_dialog takes the
      // confirmed text as the key.
      s.key = clipboard_paste(420);
      string_is_code(s.key, 420);
      s.codeok = dialogs ? dialogs->get_string("Make sure you specified correct code:", s.key == "0" ? "" : s.key) : 0;
    } else if (s.resubmit == 1) {
      s.msgok = dialogs ? dialogs->ask_question("Want to change and paste new code? Code: " + s.key) : 0;
    } else {
      show_toast("FOR UPDATE & RESUBMIT CODE, NEED TO WAIT " + std::to_string(s.timerm) + " MIN.", 600);
      show_toast("BY RESUBMITING, THIS WILL BE AT THE TOP OF THE LIST!", 660);
    }
    s.pucclickar = 0;
  }
  countdown[guard_timer] = 75;
}

void control::copy_code(platform::Instance* sender) {
  AppState& s = st();
  auto* list = dynamic_cast<ui::ui_listbox_ext*>(sender);
  if (list && s.codes_unfetched) {
    // The row that stands in for the codes that could not be fetched asks for them again.
    if (!any_request_in_flight()) start_request("ListFriendCodes");
    return;
  }
  if (!list || s.codes_code.empty() || s.pucclickar != 1) return;
  const int i = list->itemindex;
  if (i < 0 || i >= static_cast<int>(s.codes_code.size())) return;
  const std::string code = s.codes_code[i];
  clipboard_copy(code, 500);
  if (s.idkey.to_number() != 0) {
    s.itemid = i;
    countdown[hide_row_timer] = 70;
  }
  s.idcodeadded = i;
  show_toast("GO BACK TO THE GAME AND PASTE IT", 600);
  start_request("AddFriendCode");
  s.pucclickar = 0;
  countdown[guard_timer] = 75;
  // At the counter's end there is no number left for an entry: none is written over.
  if (s.contador == std::numeric_limits<int>::max()) {
    show_toast(record_not_saved_toast, 660);
    return;
  }
  s.contador += 1;
  const bool saved = save_settings();
  if (!write_log_entry(s.contador, giveaway_text(s.game), code, giveaway_text(s.url)) || !saved)
    show_toast(record_not_saved_toast, 660);
}

void control::resubmit(platform::Instance* button) {
  AppState& s = st();
  start_request("PostYourKey");
  // The button goes with the tap, so it cannot post twice; keys makes a new one when the next
  // cool-down ends.
  scene().destroy(button);
  // 600:00 shows at once; it counts down once the service confirms the resubmit.
  s.resubmit = 0;
  // keys stopped its tick when it made the button, so the clock stands still until start_cooldown
  // arms the tick again.
  s.timerm = 600;
  s.timers = 0;
}

// A key of "0" means there is none, so the game is then shared with an empty code.
void control::share() {
  AppState& s = st();
  analytics(std::to_string(s.giveaway) + "-Share-Button", "ShareButton");
  if (app().services.mobile)
    app().services.mobile->ShareBuildAString(giveaway_text(s.game) + " " + giveaway_text(s.keytype),
                                              s.key == "0" ? "" : s.key);
}

void control::search() {
  ui::ui_defaults* button = find_control("buttonsearch");
  platform::Dialogs* dialogs = app().services.dialogs;
  if (!button || !dialogs) return;
  // The button's own text holds the search term, with "search" standing for none. The dialog opens
  // with the current term, and on_dialog writes the answer back to the button.
  st().search = dialogs->get_string("Search Game For:", button->uiTextValue == "search" ? "" : button->uiTextValue);
}

// Copies the code of the tapped log line and slides in a button for that game's page. Further taps
// on the log are ignored until the button is destroyed 110 frames later: 100 before it starts to
// leave and 10 for the way out.
void control::copy_logged_code(platform::Instance* sender) {
  AppState& s = st();
  auto* list = dynamic_cast<ui::ui_listbox_ext*>(sender);
  if (!list || s.pucclickar != 1) return;
  const int i = list->itemindex;
  if (i < 0 || i >= static_cast<int>(list->items.size())) return;
  const LogRecord record = parse_record(list->items[i]);
  // The placeholder of an empty log (or an entry without a code) has nothing to copy.
  if (record.code.empty()) return;
  log_code = record.code;
  log_url = record.url;
  clipboard_copy(log_code, 600);
  // Created 800 below its resting place, at y 1290; the uiMove fields below bring it up to 490.
  ui::ui_button* play = scene().create<ui::ui_button>(15, 490 + 800, -107);
  play->uiSetWidth = 740;
  play->uiSetHeight = 110;
  play->uiTextValue = "PLAY NOW";
  play->uiButtonSprite = 6;
  play->uiSpriteScale = 0;  // stretched over the button
  play->uiDrawBackColor = 0;
  play->uiBackColor = 32768;
  play->uiFont = 6;
  // This name brings a tap back to on_user, which opens the log_url stored above.
  play->uiControlName = "buttonplayconfig";
  play->uiEventObject = platform::kind_of<control>();
  play->uiClickSound = scene().assets().sound_number("snd_click");
  play->uiMoveX = 15;
  play->uiMoveY = 490;
  play->uiAniMove = 1;
  s.bto_download = play->id;
  countdown[log_slide_timer] = 100;
  s.pucclickar = 0;
}

void control::on_countdown(int n) {
  AppState& s = st();
  if (n == guard_timer) {
    s.pucclickar = 1;
  } else if (n == log_slide_timer) {
    // The button is looked up by its id, and the slide is skipped when it no longer exists.
    if (auto* play = scene().find_as<ui::ui_button>(s.bto_download)) {
      play->uiMoveX = play->x;
      play->uiMoveY = -200;
      play->uiAniMove = 1;
    }
    countdown[log_remove_timer] = 10;
  } else if (n == log_remove_timer) {
    s.pucclickar = 1;
    scene().destroy(s.bto_download);
    s.bto_download = platform::noone;
  } else if (n == hide_row_timer) {
    // The row is checked against the list as it is now, since the list can change in the frames
    // after the tap. Setting itemid to -1 keeps an old row from being marked later.
    if (s.itemid >= 0 && s.itemid < static_cast<int>(s.codes_added.size())) s.codes_added[s.itemid] = 1;
    s.itemid = -1;
  }
}

void control::on_dialog(const platform::AsyncEvent& event) {
  AppState& s = st();
  // What the player typed is taken in like any outside text; a code or an address longer than
  // its bound stays too long to pass its check.
  platform::AsyncEvent e = event;
  e.result = incoming_text(e.result, e.id == s.msg ? text_bound::address : text_bound::name);
  const bool confirmed = e.status == 1;
  // An empty answer clears the search, while a cancelled dialog leaves the last term on the
  // button.
  if (s.search != 0 && e.id == s.search && confirmed) {
    if (ui::ui_defaults* button = find_control("buttonsearch"))
      button->uiTextValue = e.result.empty() ? "search" : e.result;
  }
  if (s.codeok != 0 && e.id == s.codeok) {
    if (confirmed && !e.result.empty()) {
      if (ui::ui_defaults* button = find_control("buttonkey")) button->uiFont = 8;
      s.key = e.result;
      string_is_code(s.key, 420);
    } else {
      s.key = "0";  // the pasted text was never confirmed
    }
    if (s.key != "0") {
      // Recorded, and the cool-down started, only once the service confirms it.
      start_request("PostYourKey");
    } else {
      // Nothing to post: the key button goes back to the code recorded for the game, if any.
      for (keys* panel : scene().all<keys>()) panel->show_recorded_code();
    }
  }
  // A yes only leads to a second dialog. Its id goes into codeok, so the new code is posted by the
  // branch above once the player confirms it, and a cancel there brings the recorded code back.
  if (s.msgok != 0 && e.id == s.msgok && confirmed) {
    s.key = clipboard_paste(420);
    string_is_code(s.key, 420);
    platform::Dialogs* dialogs = app().services.dialogs;
    s.codeok = dialogs ? dialogs->get_string("Update code:", s.key == "0" ? "" : s.key) : 0;
  }
  if (s.msg != 0 && e.id == s.msg) {
    // A cancelled e-mail dialog gives the key button back too, instead of leaving it dead
    // until the next screen.
    s.pucclickar2 = 1;
    if (!confirmed || e.result.empty()) return;
    if (string_is_email(e.result)) {
      // Kept at once, so that it outlives a screen change and the return from the background
      // checks it; sent as soon as no other request is in flight.
      s.userid = e.result;
      if (!save_settings()) show_toast(record_not_saved_toast, 480);
      check_email_waiting = true;
      check_waiting_address();
    } else {
      show_toast("EMAIL INCORRECT! TRY AGAIN", 420);
    }
  }
}

void control::open_url(const std::string& url) {
  if (!app().services.urls || url.empty()) return;
  // The address comes from the service: only a web page is opened, never a file, a program's
  // own scheme or a script.
  std::string scheme = url.substr(0, url.find(':'));
  // tolower is undefined for negative values, so each char passes through unsigned char first.
  for (char& c : scheme) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  // Without a colon, substr returns the whole text, so a bare "http" would pass the scheme test;
  // the second condition turns it away.
  if ((scheme != "http" && scheme != "https") || url.find(':') == std::string::npos) {
    platform::debug_log().warn("not opened, not a web address: " + url.substr(0, 80));
    return;
  }
  app().services.urls->open(url);
}

void control::analytics(const std::string& name, const std::string& key) {
  if (app().services.analytics) app().services.analytics->send_event(name, key, 0);
}

}  // namespace codeswap
