#include "app/saveload.h"

#include <algorithm>

#include "app/app.h"
#include "app/clipboard.h"
#include "app/clipboard_operations.h"
#include "app/incoming_text.h"
#include "app/keys.h"
#include "app/local_records.h"
#include "app/no_codes.h"
#include "app/received_numbers.h"
#include "app/service_protocol.h"
#include "app/settings_file.h"
#include "app/waiting.h"
#include "platform/device/debug_log.h"
#include "platform/dialogs/dialogs.h"
#include "platform/http/http_client.h"
#include "platform/json/json_reader.h"
#include "platform/scene/scene.h"
#include "platform/time/clock.h"
#include "ui/core/ui_defaults.h"
#include "ui/lists/ui_listbox_ext.h"

namespace codeswap {
namespace {

using nlohmann::json;

constexpr double spinner_x = 380, spinner_y = 482;
constexpr double toast_y = 420;

// The rows of "data" when it is an array; anything else counts as no data.
const json* data_rows(const json& reply) {
  auto it = reply.find("data");
  return it != reply.end() && it->is_array() ? &*it : nullptr;
}

// A text member, cut to `bound` characters.
std::string text_of(const json& row, const char* name, size_t bound) {
  return incoming_text(platform::member_text(row, name).value_or(""), bound);
}

// Texts are cut like any other; numbers are short and keep their spelling.
platform::AsReceived bounded(std::optional<platform::AsReceived> v) {
  if (!v) return platform::AsReceived::from_text("");
  return v->is_number()
             ? *v
             : platform::AsReceived::from_text(incoming_text(v->to_text(), text_bound::word));
}

// An id as received; one the app cannot hold reads as empty, like a missing one.
platform::AsReceived id_of(const json& row, const char* name) {
  return bounded(received_id(row, name));
}

platform::AsReceived received_of(const json& row, const char* name) {
  return bounded(platform::member_as_received(row, name));
}

void show_spinner() { app().services.scene->create<waiting>(spinner_x, spinner_y); }

// The codes list of the game screen, when it is there.
void set_codes_list_items();

}  // namespace

double record_minutes_now() {
  const platform::Clock* clock = app().services.clock;
  const platform::DateTime now = clock ? clock->now() : platform::DateTime{};
  return static_cast<double>(now.to_seconds() - 86400) / 60.0;
}

bool any_request_in_flight() {
  for (const saveload* r : app().services.scene->all<saveload>())
    if (r->in_flight()) return true;
  return false;
}

saveload* start_request(const std::string& action) {
  app().state.action = action;
  return app().services.scene->create<saveload>(0, 0);
}

void saveload::send(const std::string& body, const std::string& loggable, bool log) {
  App& a = app();
  if (log) platform::debug_log().write(action + " request: " + loggable);
  if (a.services.http) request = a.services.http->post(a.settings.endpoint, body);
}

void saveload::on_create() {
  App& a = app();
  AppState& s = a.state;
  action = s.action;
  const FormPairs pairs = request_pairs(s, a.settings.salts, action);
  const std::string body = form_body(pairs), loggable = loggable_body(pairs);
  if (action == "GetList") {
    send(body, loggable, true);
    countdown[timeout_countdown] = getlist_timeout_frames;
  } else if (action == "ListFriendCodes") {
    show_spinner();
    s.clear_codes();
    s.codes_unfetched = false;
    set_codes_list_items();
    send(body, loggable, true);
  } else if (action == "CheckEmail") {
    s.pucclickar = 0;
    show_spinner();
    send(body, loggable, true);
  } else if (action == "PostYourKey") {
    posted_key = s.key;
    s.pucclickar = 0;
    show_spinner();
    send(body, loggable, false);
  } else if (action == "AddFriendCode") {
    s.pucclickar = 0;
    if (s.idkey.to_number() == 0) {
      show_toast("PLEASE ADD YOUR OWN CODE!", toast_y);
      scene().destroy(this);
      return;
    }
    send(body, loggable, true);
  }
}

void saveload::on_countdown(int n) {
  if (action != "GetList") return;
  if (n == retry_countdown) {
    scene().restart_screen();
    return;
  }
  if (n != timeout_countdown) return;
  App& a = app();
  if (a.services.dialogs) a.services.dialogs->show_message(no_connection_message);
  scene().restart_screen();
}

void saveload::on_http(const platform::AsyncEvent& e) {
  if (request == 0 || e.id != request) return;
  answered = true;
  const std::optional<json> reply = accept_reply(e.result);
  if (!reply) {
    on_failure(is_refusal(e.result));
    return;
  }
  if (action == "GetList") on_getlist(*reply);
  else if (action == "ListFriendCodes") on_list_friend_codes(*reply);
  else if (action == "CheckEmail") on_check_email(*reply);
  else if (action == "PostYourKey") on_post_your_key(*reply);
}

void saveload::on_failure(bool refused) {
  // GetList has its time-out and AddFriendCode changes nothing; the others must not leave the
  // spinner turning and the key button and the code rows dead until the player leaves.
  if (action != "ListFriendCodes" && action != "CheckEmail" && action != "PostYourKey") return;
  AppState& s = app().state;
  if (action != "ListFriendCodes") s.pucclickar = 1;
  if (action == "PostYourKey") post_not_taken();
  // The empty codes list offers to ask again; the toast says why it is empty.
  if (action == "ListFriendCodes") {
    s.codes_unfetched = true;
    set_codes_list_items();
  }
  end_spinners();
  show_toast(refused ? service_refused_toast : service_unreachable_toast, toast_y);
  scene().destroy(this);
}

void saveload::post_not_taken() {
  for (keys* panel : scene().all<keys>()) panel->show_recorded_code();
}

void saveload::on_getlist(const json& reply) {
  App& a = app();
  AppState& s = a.state;
  const json* rows = data_rows(reply);
  if (protocol_number(reply, "update", 0) == 1) {
    if (a.services.dialogs)
      a.services.dialogs->show_message(text_of(reply, "miss", text_bound::message));
    if (rows) {
      scene().restart_screen();
    } else {
      // The notice stays up while the app keeps asking, ever more slowly: a service that is
      // down for a while is not asked thirty times a second, and one that comes back is found.
      countdown[timeout_countdown] = -1;
      int seconds = first_retry_seconds;
      for (int i = 0; i < s.update_restarts && seconds < longest_retry_seconds; ++i) seconds *= 2;
      ++s.update_restarts;
      countdown[retry_countdown] = std::min(seconds, longest_retry_seconds) * scene().frame_rate();
    }
  }
  if (!rows) return;
  s.update_restarts = 0;
  // The connection is back: its old complaint no longer holds.
  if (a.services.dialogs) a.services.dialogs->close_message(no_connection_message);
  // Row n is set from element n; rows past the reply keep what an earlier reply put there.
  // Every field reads as empty when it is missing or of the wrong type, so no row is half set.
  const size_t n = std::max(s.ids.size(), rows->size());
  for (auto* column : {&s.ids, &s.game, &s.keytype, &s.url, &s.noreciprocal, &s.nouniversal})
    column->resize(n);
  s.totalcodes.resize(n);
  s.image.resize(n, -1);
  for (size_t i = 0; i < rows->size(); ++i) {
    const json& r = (*rows)[i];
    s.ids[i] = id_of(r, "idd").to_text();
    s.game[i] = text_of(r, "game", text_bound::name);
    s.keytype[i] = text_of(r, "keytype", text_bound::word);
    s.totalcodes[i] = received_of(r, "totalcodes");
    s.url[i] = text_of(r, "url", text_bound::url);
    s.noreciprocal[i] = text_of(r, "noreciprocal", text_bound::word);
    s.nouniversal[i] = text_of(r, "nouniversal", text_bound::word);
  }
  scene().goto_screen("rm_list");
  countdown[timeout_countdown] = -1;
}

void saveload::on_list_friend_codes(const json& reply) {
  AppState& s = app().state;
  s.error = protocol_number(reply, "error", 0);
  if (const json* rows = data_rows(reply)) {
    s.clear_codes();
    for (const json& r : *rows) {
      // A row without a code would be a blank ticket that copies nothing.
      if (!r.is_object() || text_of(r, "code", text_bound::code).empty()) continue;
      s.codes_idgame.push_back(id_of(r, "idgame"));
      s.codes_id.push_back(id_of(r, "idd"));
      s.codes_code.push_back(text_of(r, "code", text_bound::code));
      s.codes_iduser.push_back(id_of(r, "iduser"));
      s.codes_eachother.push_back(
          static_cast<double>(exact_integer_member(r, "eachother").value_or(0)));
      s.codes_added.push_back(0);
    }
    set_codes_list_items();
  }
  if (s.error == 1) scene().create<no_codes>(spinner_x, spinner_y);
  end_spinners();
  scene().destroy(this);
}

void saveload::on_check_email(const json& reply) {
  AppState& s = app().state;
  s.valid = protocol_number(reply, "valid", 0);
  const std::string pass = text_of(reply, "codi", text_bound::pass);
  // A validation without a pass would leave the player validated with nothing to prove it.
  if (s.valid == 1 && !pass.empty()) {
    s.code = pass;
    if (!save_settings()) show_toast(record_not_saved_toast, 480);
    if (ui::ui_defaults* button = find_control("buttonkey")) {
      button->uiFont = 7;
      button->uiTextValue = "PASTE CODE";
    }
  } else if (s.valid == 2) {
    show_toast("EMAIL SENT! CHECK YOUR INBOX", toast_y);
  } else if (s.valid == 3) {
    show_toast("EMAIL SENT AGAIN! CHECK YOUR INBOX", toast_y);
  }
  s.pucclickar = 1;
  end_spinners();
}

void saveload::on_post_your_key(const json& reply) {
  AppState& s = app().state;
  s.error = protocol_number(reply, "error", 0);
  static const char* toasts[] = {nullptr, "CODE ALREADY EXISTS", "USER NOT VALID", "CODE INSERTED",
                                 "CODE UPDATED", "CODE RESUBMITTED"};
  const bool taken = s.error == 1 || (s.error >= 3 && s.error <= 5);
  // Only an answer that carries the code's id confirms it; the code is recorded and the
  // cool-down starts then, never before.
  const std::optional<platform::AsReceived> id = received_id(reply, "id_codeadded");
  const bool confirmed = taken && id && exact_integer(id->to_text()).value_or(0) != 0;
  if (confirmed) {
    show_toast(toasts[s.error], toast_y);
    s.idkey = *id;
    const int g = s.giveaway;
    const bool in_catalogue = g >= 0 && g < static_cast<int>(s.ids.size());
    if (!in_catalogue || !write_my_key(s.ids[g], s.game[g], s.url[g], posted_key,
                                       record_minutes_now(), s.idkey.to_text()))
      show_toast(record_not_saved_toast, 480);
    for (keys* panel : scene().all<keys>()) panel->start_cooldown();
  } else {
    if (s.error == 2) show_toast(toasts[2], toast_y);
    if (taken) show_toast(service_refused_toast, toast_y);  // taken, says the service, but no id
    post_not_taken();
  }
  s.pucclickar = 1;
  end_spinners();
  start_request("ListFriendCodes");
}

namespace {

// The codes list of the game screen ("addcode") shows one row per entry of codes_id.
void set_codes_list_items() {
  for (ui::ui_listbox_ext* list : app().services.scene->all<ui::ui_listbox_ext>()) {
    if (list->uiControlName != "addcode") continue;
    list->items.clear();
    for (const platform::AsReceived& id : app().state.codes_id) list->items.push_back(id.to_text());
    // One row that says the codes could not be fetched, and asks again when tapped.
    if (app().state.codes_unfetched) list->items.push_back("");
  }
}

}  // namespace

}  // namespace codeswap
