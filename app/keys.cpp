/*
 * Keeps the key panel's cool-down in the shared app state, where timerm and timers hold the
 * minutes and seconds left and resubmit says whether they have run out. Loading the recorded code
 * or starting a new cool-down sets these values and arms a one-second tick; each tick takes a
 * second off and arms the next, until the last one creates the resubmit button instead. Drawing
 * only reads the state. Separately, the step handler remembers the time while the window has
 * focus, and compares it with the clock when a pause is reported.
 */
#include "app/keys.h"

#include <climits>
#include <cmath>

#include "app/app.h"
#include "app/clipboard_operations.h"
#include "app/control.h"
#include "app/incoming_text.h"
#include "app/local_records.h"
#include "app/received_numbers.h"
#include "app/saveload.h"
#include "platform/assets/asset_store.h"
#include "platform/device/focus_and_pause.h"
#include "platform/particles/particles.h"
#include "platform/render/renderer.h"
#include "platform/scene/scene.h"
#include "platform/storage/ini_file.h"
#include "ui/core/text_fit.h"
#include "ui/core/ui_button.h"

namespace codeswap {

std::string cooldown_text(int minutes, int seconds) {
  return std::to_string(minutes) + ":" + (seconds < 10 ? "0" : "") + std::to_string(seconds);
}

void keys::on_create() {
  load_recorded_code();
  start_request("ListFriendCodes");
  if (platform::Particles* p = scene().particles())
    p->effect_create(static_cast<int>(platform::ParticleEffect::smoke), x, y,
                     static_cast<int>(platform::ParticleSize::large), 4235519, true);
}

// Resets the state to "no code" first, so an early return leaves key "0", a full 600 minutes and
// no tick running, not values from another game.
bool keys::load_recorded_code() {
  AppState& s = app().state;
  s.key = "0";
  s.idkey = platform::AsReceived::from_integer(0);
  s.timerm = 600;
  s.timers = 0;
  s.resubmit = 0;
  countdown[tick_countdown] = -1;
  for (ui::ui_defaults* b : scene().all<ui::ui_defaults>())
    if (b->uiControlName == "resubmit") scene().destroy(b);
  // An index outside the catalogue gives an empty section name, which is treated below as no
  // record.
  const std::string section = s.giveaway >= 0 && s.giveaway < static_cast<int>(s.ids.size()) ? s.ids[s.giveaway] : "";
  platform::SimpleIniFile records;
  records.open(app().data_file(my_keys_file));
  if (section.empty() || !records.section_exists(section)) return false;
  s.key = incoming_text(records.read(section, "key", "No Key Available"), text_bound::code);
  // An id or a time the app cannot hold counts as missing.
  const std::string idkey = records.read(section, "idkey", "0");
  s.idkey = platform::AsReceived::from_text(exact_integer(idkey) ? idkey : "0");
  const double now = record_minutes_now();
  // A code posted 45.5 minutes ago leaves 600 - 45 = 555 minutes. A record without a time reads as
  // posted now and gets the full 600.
  double left = 600 - std::floor(now - records.read_number(section, "temps", now));
  // Converting a double that int cannot hold is undefined, so such a value falls back to the full
  // cool-down before the cast.
  if (!std::isfinite(left) || left > INT_MAX || left < INT_MIN) left = 600;
  if (left <= 0) {
    s.timerm = 0;
    // One second, not zero: the first tick then reaches 0:00 and creates the button. Starting from
    // 0:00 would borrow a minute and count on below zero.
    s.timers = 1;
  } else {
    s.timerm = static_cast<int>(left);
  }
  show_key(s.key);
  restart_tick();
  return true;
}

void keys::start_cooldown() {
  AppState& s = app().state;
  s.resubmit = 0;
  s.timerm = 600;
  s.timers = 0;
  // A finished cool-down left its button on the screen; it must go before the tick can end again
  // and create another.
  for (ui::ui_defaults* b : scene().all<ui::ui_defaults>())
    if (b->uiControlName == "resubmit") scene().destroy(b);
  restart_tick();
}

void keys::show_recorded_code() {
  if (load_recorded_code()) return;
  if (ui::ui_defaults* button = find_control("buttonkey")) {
    button->uiFont = 7;
    button->uiTextValue = "PASTE CODE";
  }
}

void keys::restart_tick() { countdown[tick_countdown] = scene().frame_rate(); }

void keys::on_countdown(int n) {
  if (n != tick_countdown) return;
  AppState& s = app().state;
  // Borrows a minute before the second is taken off, so 600:00 is followed by 599:59.
  if (s.timers == 0) {
    s.timers = 60;
    s.timerm -= 1;
  }
  s.timers -= 1;
  if (s.timerm == 0 && s.timers == 0) {
    s.resubmit = 1;
    ui::ui_button* b = scene().create<ui::ui_button>(302, 70, -112);
    b->uiButtonSprite = 42;
    b->uiSpriteScale = 0;
    b->uiBackColor = 4235519;
    b->uiDrawBackColor = 0;
    b->uiSetWidth = 167;
    b->uiSetHeight = 170;
    b->uiGlowing = 0.6;
    b->uiAnimated = 1;
    // Loading a code and restarting the cool-down find the button by this name to destroy it.
    b->uiControlName = "resubmit";
    b->uiEventObject = platform::kind_of<control>();
    b->uiClickSound = scene().assets().sound_number("snd_click");
    return;
  }
  restart_tick();
}

void keys::on_step() {
  App& a = app();
  AppState& s = a.state;
  platform::FocusAndPause* focus = a.services.focus;
  const platform::Clock* clock = a.services.clock;
  if (!focus || !clock) return;
  const platform::DateTime now = clock->now();
  if (focus->take_pause_report()) {
    // Asks again only if the clock has moved since the last focused step, an address has replaced
    // "Email" and the code is still "0".
    if (!(s.datapaused == now) && s.userid != "Email" && s.code == "0") start_request("CheckEmail");
  } else if (focus->has_window_focus()) {
    s.datapaused = now;
  }
}

void keys::on_draw() {
  const AppState& s = app().state;
  platform::Renderer& r = scene().renderer();
  const platform::AssetStore& assets = scene().assets();
  r.draw_image(assets.image_number("sp_timer_on"), 0, x, y + 100);
  r.set_colour(16777215);
  r.set_halign(platform::HAlign::center);
  r.set_font(assets.font_number("font_key"));
  if (s.giveaway >= 0 && s.giveaway < static_cast<int>(s.game.size())) {
    // Above the two buttons: a long name takes two smaller lines at most, ending in "…".
    const std::string& title = s.game[s.giveaway];
    const std::string drawn = platform::escape_markup(title);
    if (r.text_width(drawn) <= title_width) {
      r.draw_text(x, y - 46, drawn);
    } else {
      // The narrower face keeps both lines clear of the timer's ring under them.
      r.set_font(assets.font_number("font_key_supersmall"));
      if (r.text_width(drawn) <= title_width)
        r.draw_text(x, y - 42, drawn);
      else
        r.draw_text_ext(x, y - 52, ui::clamp_lines(r, title, title_width, 2), 28, title_width);
    }
  }
  if (s.resubmit == 0) {
    r.set_font(assets.font_number("font_key_small"));
    r.draw_text(384, 110, cooldown_text(s.timerm, s.timers));
    r.set_font(assets.font_number("font_ui_narrow"));
    r.draw_text(384, 150, "RESUBMIT");
  }
  r.set_halign(platform::HAlign::left);
}

}  // namespace codeswap
