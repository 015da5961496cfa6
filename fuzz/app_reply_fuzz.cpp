// A reply body as the headless app takes it for a request in flight. The first byte picks the
// action ('G' GetList, 'L' ListFriendCodes, 'C' CheckEmail, 'P' PostYourKey, 'A' AddFriendCode,
// any other byte by its value), the rest is the body. A reply the app cannot use changes none of
// its data, screen or files; every text taken from a reply is valid UTF-8 within its bound; and
// the app goes on running frames. The app is built once per process, on a data folder of its
// own, draws into a recording renderer (filling pixels would cost more than everything else) and
// is put back on the open game screen after each input: by hand when it stayed there, by opening
// the screen again when it left.
#include <SDL.h>

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <memory>
#include <nlohmann/json.hpp>
#include <sstream>
#include <string>
#include <vector>

#include "app/app_dump.h"
#include "app/app_runtime.h"
#include "app/clipboard.h"
#include "app/incoming_text.h"
#include "app/keys.h"
#include "app/local_records.h"
#include "app/saveload.h"
#include "app/settings_file.h"
#include "fuzz/valid_utf8.h"
#include "platform/device/debug_log.h"
#include "platform/dialogs/dialogs.h"
#include "platform/http/scripted_http_client.h"
#include "platform/render/recording_renderer.h"
#include "platform/scene/scene.h"
#include "ui/core/ui_defaults.h"
#include "ui/lists/ui_listbox_ext.h"

namespace {

using codeswap::AppState;
using nlohmann::json;

constexpr const char* kActions[] = {"GetList", "ListFriendCodes", "CheckEmail", "PostYourKey",
                                    "AddFriendCode"};
constexpr int kFramesAfterReply = 2;

const char* kCatalogue = R"({"data":[
  {"idd":"11","game":"Alpha Quest","keytype":"FRIEND CODE","totalcodes":2,
   "url":"https://example.com/alpha","noreciprocal":"0","nouniversal":"0"},
  {"idd":"12","game":"Beta Run","keytype":"PROMO KEY","totalcodes":"5",
   "url":"","noreciprocal":"1","nouniversal":"0"}]})";
const char* kCodes = R"({"error":0,"data":[
  {"idgame":"11","idd":"101","code":"AAA-111","iduser":"7","eachother":0},
  {"idgame":"11","idd":"102","code":"BBB-222","iduser":"8","eachother":1}]})";

// The state as the replies leave it: the pause clock moves with every frame, whatever came.
json reply_state(const AppState& s) {
  json out = codeswap::state_json(s);
  out.erase("datapaused");
  return out;
}

void fail(const std::string& why) {
  std::fprintf(stderr, "app_reply: %s\n", why.c_str());
  std::abort();
}

void check_text(const std::string& text, size_t bound, const char* what) {
  if (!valid_utf8(text)) fail(std::string(what) + " is not valid UTF-8");
  if (codeswap::char_count(text) > bound) fail(std::string(what) + " is past its bound");
}

void check_texts(const std::vector<std::string>& texts, size_t bound, const char* what) {
  for (const std::string& t : texts) check_text(t, bound, what);
}

void check_texts(const std::vector<codeswap::AsReceived>& values, size_t bound, const char* what) {
  for (const codeswap::AsReceived& v : values) check_text(v.to_text(), bound, what);
}

std::string file_bytes(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

// What a reply the app cannot use must leave as it was. The click guard is not part of it: a
// request that failed gives the player the buttons back (checked on its own).
struct Picture {
  std::string screen;
  json state;
  std::vector<std::string> codes_rows;
  std::string settings, my_keys, code_log;
  bool operator==(const Picture&) const = default;
};

class Harness {
 public:
  Harness() {
    setenv("SDL_VIDEODRIVER", "dummy", 1);
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    setenv("SDL_RENDER_DRIVER", "software", 1);
    if (SDL_Init(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) fail(SDL_GetError());
    char folder[] = "/tmp/codeswap-fuzz-app-XXXXXX";
    if (!mkdtemp(folder)) fail("no temporary folder");
    data_dir_ = folder;
    codeswap::AppSettings settings;
    settings.endpoint = "http://127.0.0.1:9/work.php";  // never reached: the client is scripted
    settings.data_dir = data_dir_;
    settings.headless = true;
    codeswap::AppRuntimeFakes fakes;
    auto http = std::make_unique<platform::ScriptedHttpClient>();
    http_ = http.get();
    fakes.http = std::move(http);
    fakes.renderer = [this](const platform::AssetStore& assets, platform::FontMetrics& metrics) {
      auto renderer = std::make_unique<platform::RecordingRenderer>(assets, metrics);
      renderer_ = renderer.get();
      return renderer;
    };
    runtime_ = std::make_unique<codeswap::AppRuntime>(settings, nullptr, std::move(fakes));
    if (!runtime_->ok()) fail(runtime_->error());
    // Millions of requests would fill the log; nothing in it is checked here.
    platform::debug_log().set_file({});
    platform::debug_log().set_echo_to_stderr(false);
    runtime_->start();
    answer_unanswered();
    frames(2);
    if (scene().screen_name() != "rm_list") fail("the catalogue did not open the list");
    AppState& s = state();
    s.userid = "fuzz@example.com";
    s.code = "0123456789abcdef0123456789abcdef";
    s.giveaway = 0;
    if (!codeswap::save_settings()) fail("the settings file was not written");
    settings_bytes_ = file_bytes(data_file(codeswap::settings_file_name));
    baseline_ = s;
    open_game();
  }

  ~Harness() {
    runtime_.reset();
    std::error_code ignored;
    std::filesystem::remove_all(data_dir_, ignored);
    SDL_Quit();
  }

  void run(const std::string& action, const std::string& body) {
    if (!put_back()) open_game();
    const int request = start(action);
    if (request == 0) fail(action + " was not sent");
    Picture before = picture();
    const int pucclickar_before = state().pucclickar;
    // A code the service did not take is not the player's: the game screen goes back to the
    // one recorded.
    if (action == "PostYourKey") before.state["key"] = opened_.key;
    // Codes that did not come leave one row that offers to ask again.
    if (action == "ListFriendCodes") before.codes_rows.push_back("");
    http_->reply(request, body);
    answered_.push_back(request);
    deliver();
    frames(1);
    // Whatever the reply started (a reload of the codes, a new catalogue request) gets the usual
    // answer.
    answer_unanswered();
    frames(kFramesAfterReply);
    check_taken_texts();
    if (!rejected(body)) return;
    const Picture after = picture();
    if (!(after == before)) fail(action + ": a reply the app cannot use changed its state");
    const bool gives_guard_back = action == "CheckEmail" || action == "PostYourKey";
    if (state().pucclickar != (gives_guard_back ? 1 : pucclickar_before))
      fail(action + ": the click guard is wrong after a reply the app cannot use");
  }

 private:
  platform::Scene& scene() { return runtime_->scene(); }
  AppState& state() { return runtime_->app().state; }

  std::filesystem::path data_file(const char* name) const {
    return std::filesystem::path(data_dir_) / name;
  }

  void frames(int n) {
    for (int i = 0; i < n; ++i) {
      renderer_->forget();
      runtime_->frame();
    }
  }

  void deliver() {
    if (!runtime_->settle(1)) fail("a reply was not delivered");
  }

  // Answers every request still waiting as the service usually does, and delivers the replies.
  void answer_unanswered() {
    for (const platform::ScriptedHttpClient::Post& p : http_->posts) {
      if (std::find(answered_.begin(), answered_.end(), p.id) != answered_.end()) continue;
      const bool catalogue = p.body.rfind("Action=GetList&", 0) == 0;
      const bool codes = p.body.rfind("Action=ListFriendCodes&", 0) == 0;
      http_->reply(p.id, catalogue ? kCatalogue : codes ? kCodes : "{}");
    }
    deliver();
    answered_.clear();
    http_->posts.clear();
  }

  // The game screen of the first game, its codes listed, nothing in flight.
  void open_game() {
    std::filesystem::remove(data_file(codeswap::my_keys_file));
    write_settings_file();
    while (runtime_->app().services.dialogs->dismiss_message()) {
    }
    state() = baseline_;
    scene().goto_screen("rm_giveaway");
    frames(1);
    if (scene().screen_name() != "rm_giveaway") fail("the game screen did not open");
    answer_unanswered();
    frames(1);
    opened_ = state();
    controls_.clear();
    for (ui::ui_defaults* c : scene().all<ui::ui_defaults>()) {
      Control& was = controls_[c->id];
      was = Control{c->uiTextValue, c->uiFont, c->uiEnabled, {}, -1};
      if (auto* list = dynamic_cast<ui::ui_listbox_ext*>(c)) {
        was.items = list->items;
        was.itemindex = list->itemindex;
      }
    }
    instances_.clear();
    for (platform::Instance* i : scene().all_instances()) instances_.push_back(i->id);
  }

  void write_settings_file() {
    if (file_bytes(data_file(codeswap::settings_file_name)) == settings_bytes_) return;
    std::ofstream(data_file(codeswap::settings_file_name), std::ios::binary) << settings_bytes_;
  }

  // Undoes what an input did while the game screen stayed open; false when the screen must be
  // opened again.
  bool put_back() {
    if (scene().screen_name() != "rm_giveaway") return false;
    for (platform::InstanceId id : instances_)
      if (!scene().exists(id)) return false;
    for (platform::Instance* i : scene().all_instances())
      if (std::find(instances_.begin(), instances_.end(), i->id) == instances_.end())
        scene().destroy(i);
    std::filesystem::remove(data_file(codeswap::my_keys_file));
    write_settings_file();
    while (runtime_->app().services.dialogs->dismiss_message()) {
    }
    for (codeswap::keys* panel : scene().all<codeswap::keys>()) panel->show_recorded_code();
    for (ui::ui_defaults* c : scene().all<ui::ui_defaults>()) {
      const Control& was = controls_.at(c->id);
      c->uiTextValue = was.text;
      c->uiFont = was.font;
      c->uiEnabled = was.enabled;
      if (auto* list = dynamic_cast<ui::ui_listbox_ext*>(c)) {
        list->items = was.items;
        list->itemindex = was.itemindex;
      }
    }
    state() = opened_;
    return true;
  }

  // Puts the app in the state that sends `action` and starts it; the request's handle.
  int start(const std::string& action) {
    AppState& s = state();
    if (action == "GetList") {
      scene().goto_screen("rm_start");
      frames(1);
      if (scene().screen_name() != "rm_start") fail("the start screen did not open");
    } else {
      if (action == "PostYourKey") s.key = "FUZZ-KEY-1";
      if (action == "AddFriendCode") {
        s.idkey = codeswap::AsReceived::from_text("5");
        s.idcodeadded = 0;
      }
      if (!codeswap::start_request(action)) return 0;
    }
    return http_->posts.empty() ? 0 : http_->posts.back().id;
  }

  // Told apart from the app's own acceptance: only a JSON object without "default" is usable.
  static bool rejected(const std::string& body) {
    const json reply = json::parse(body, nullptr, false);
    return reply.is_discarded() || !reply.is_object() || reply.contains("default");
  }

  Picture picture() {
    json s = reply_state(state());
    s.erase("pucclickar");
    std::vector<std::string> rows;
    for (ui::ui_listbox_ext* list : scene().all<ui::ui_listbox_ext>())
      if (list->uiControlName == "addcode") rows = list->items;
    return Picture{scene().screen_name(),
                   std::move(s),
                   std::move(rows),
                   file_bytes(data_file(codeswap::settings_file_name)),
                   file_bytes(data_file(codeswap::my_keys_file)),
                   file_bytes(data_file(codeswap::code_log_file))};
  }

  void check_taken_texts() {
    namespace bound = codeswap::text_bound;
    const AppState& s = state();
    check_texts(s.ids, bound::word, "a game id");
    check_texts(s.game, bound::name, "a game name");
    check_texts(s.keytype, bound::word, "a key type");
    check_texts(s.totalcodes, bound::word, "a code count");
    check_texts(s.url, bound::url, "a game address");
    check_texts(s.noreciprocal, bound::word, "a noreciprocal value");
    check_texts(s.nouniversal, bound::word, "a nouniversal value");
    check_texts(s.codes_idgame, bound::word, "a code's game id");
    check_texts(s.codes_id, bound::word, "a code id");
    check_texts(s.codes_iduser, bound::word, "a code's player id");
    check_texts(s.codes_code, bound::code, "a code");
    check_text(s.code, bound::pass, "the pass");
    check_text(s.key, bound::code, "the player's code");
    check_text(s.idkey.to_text(), bound::word, "the player's code id");
    for (const platform::PendingDialog& d : runtime_->app().services.dialogs->pending())
      check_text(d.prompt, bound::message, "a message");
    for (codeswap::clipboard* toast : scene().all<codeswap::clipboard>())
      check_text(toast->textclipboard, bound::message, "a toast");
    for (ui::ui_listbox_ext* list : scene().all<ui::ui_listbox_ext>())
      check_texts(list->items, bound::url, "a list row");
  }

  std::string data_dir_;
  platform::ScriptedHttpClient* http_ = nullptr;     // owned by the runtime
  platform::RecordingRenderer* renderer_ = nullptr;  // likewise
  std::vector<int> answered_;
  std::unique_ptr<codeswap::AppRuntime> runtime_;
  std::string settings_bytes_;  // "tot.bin", signed in
  AppState baseline_;           // signed in, on the catalogue
  // The game screen open on its codes: the state, its controls and its instances.
  AppState opened_;
  struct Control {
    std::string text;
    int font = 0;
    int enabled = 1;
    std::vector<std::string> items;
    int itemindex = -1;
  };
  std::map<platform::InstanceId, Control> controls_;
  std::vector<platform::InstanceId> instances_;
};

Harness* harness = nullptr;

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  harness = new Harness;
  std::atexit([] { delete harness; });
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size == 0) return 0;
  const char pick = static_cast<char>(data[0]);
  const char* letters = "GLCPA";
  const char* found = std::strchr(letters, pick);
  const size_t action = found && pick ? static_cast<size_t>(found - letters) : data[0] % 5;
  harness->run(kActions[action], std::string(reinterpret_cast<const char*>(data) + 1, size - 1));
  return 0;
}
