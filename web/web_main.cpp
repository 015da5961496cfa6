// codeswap in a page: the same app as on the desktop, on the browser's facilities. The data
// folder is loaded from IndexedDB before the app starts; frames run from the browser's
// animation frames, paced at the app's frame rate, and stop while the tab is hidden.
#include <SDL.h>
#include <emscripten.h>
#include <emscripten/html5.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <sstream>
#include <string>

#include "app/app_dump.h"
#include "app/app_runtime.h"
#include "app/app_settings.h"
#include "app/headless_script.h"
#include "platform/device/focus_and_pause.h"
#include "platform/dialogs/overlay_dialogs.h"
#include "platform/input/sdl_event_pump.h"
#include "platform/render/sdl_renderer.h"
#include "platform/render/sdl_session.h"
#include "platform/scene/scene.h"

namespace {

using codeswap::AppRuntime;

struct Page {
  codeswap::AppSettings settings;
  std::unique_ptr<platform::SdlSession> sdl;
  SDL_Window* window = nullptr;
  std::unique_ptr<AppRuntime> runtime;
  std::unique_ptr<platform::SdlEventPump> pump;
  double next_frame_ms = 0;
  bool ready = false;
  bool typing = false;
  bool away = false;  // hidden or without the focus since the last return         // a dialog asks
                      // for text: the page's text field has the focus
  std::string deep_link_game;  // the game a #game=ID link asked for, until it is open
};

Page& page() {
  static Page p;
  return p;
}

// clang-format off
EM_JS(char*, page_setting, (const char* name), {
  const value = (Module.codeswapSettings || {})[UTF8ToString(name)];
  return value === undefined ? 0 : stringToNewUTF8(String(value));
});
EM_JS(void, page_ready, (), { if (Module.codeswapReady) Module.codeswapReady(); });
EM_JS(void, page_typing, (int on), { if (Module.codeswapTyping) Module.codeswapTyping(!!on); });
EM_JS(void, page_failed, (const char* why), {
  if (Module.codeswapFailed) Module.codeswapFailed(UTF8ToString(why));
});
// clang-format on

std::string setting(const char* name, std::string fallback) {
  char* value = page_setting(name);
  if (!value) return fallback;
  std::string out(value);
  std::free(value);
  return out;
}

// The catalogue is on screen: the page may count the app as started. A deep link opens its game
// once the catalogue holds it, from whichever screen the player is on (a link followed inside
// an open page).
void after_frame(Page& p) {
  codeswap::App& app = p.runtime->app();
  const std::string& screen = p.runtime->scene().screen_name();
  if (screen == "rm_start" || app.state.ids.empty()) return;
  if (!p.ready && screen == "rm_list") {
    p.ready = true;
    page_ready();
  }
  if (!p.deep_link_game.empty()) {
    for (std::size_t row = 0; row < app.state.ids.size(); ++row) {
      if (app.state.ids[row] != p.deep_link_game) continue;
      app.state.giveaway = static_cast<int>(row);
      p.runtime->scene().goto_screen("rm_giveaway");
    }
    p.deep_link_game.clear();
  }
}

void frame() {
  Page& p = page();
  // Animation frames come at the display's rate; the app's frames, and the input each one
  // takes, at its own.
  const double now = emscripten_get_now();
  const double frame_ms = 1000.0 / p.settings.frame_rate;
  if (now + 2 < p.next_frame_ms) return;
  p.next_frame_ms = std::max(p.next_frame_ms + frame_ms, now - frame_ms);
  const platform::PumpResult events = p.pump->pump(p.runtime->scene().input());
  if (events.targets_lost) p.runtime->sdl_renderer()->targets_lost();
  if (platform::OverlayDialogs* overlay = p.runtime->overlay()) {
    overlay->handle_input(p.runtime->scene().input());
    if (overlay->wants_text_input() != p.typing) {
      p.typing = !p.typing;
      page_typing(p.typing);
    }
  }
  p.runtime->frame();
  after_frame(p);
}

// The player left the page (another tab or program) or came back to it. Hiding and the loss of
// the focus often come together, and so do their ends: one return is reported for both.
void set_away(Page& p, bool away) {
  p.runtime->focus().set_window_focus(!away);
  if (away == p.away) return;
  p.away = away;
  // Back is the return to the app, as a desktop window getting its focus back.
  if (!away) p.runtime->focus().report_pause();
}

EM_BOOL visibility_changed(int, const EmscriptenVisibilityChangeEvent* event, void*) {
  Page& p = page();
  if (!p.runtime) return EM_FALSE;
  set_away(p, event->hidden);
  if (event->hidden) {
    emscripten_pause_main_loop();
  } else {
    p.next_frame_ms = 0;
    emscripten_resume_main_loop();
  }
  return EM_FALSE;
}

}  // namespace

extern "C" {

// Called by the page once the data folder is loaded from IndexedDB.
EMSCRIPTEN_KEEPALIVE void codeswap_start() {
  Page& p = page();
  codeswap::AppSettings& s = p.settings;
  s.data_dir = "/data";
  s.asset_dir = "/assets";
  s.font_dir = "/fonts";
  s.endpoint = setting("endpoint", s.endpoint);
  s.frame_rate = std::atoi(setting("frameRate", std::to_string(s.frame_rate)).c_str());
  if (s.frame_rate <= 0) s.frame_rate = 30;
  p.deep_link_game = setting("game", "");
  p.sdl = std::make_unique<platform::SdlSession>(false, true);
  if (!p.sdl->ok) return page_failed(SDL_GetError());
  // The page's style sizes the canvas; SDL follows it, at the device's pixel density.
  p.window = SDL_CreateWindow("codeswap", 0, 0, platform::Scene::default_width / 2,
                              platform::Scene::default_height / 2,
                              SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI);
  if (!p.window) return page_failed(SDL_GetError());
  p.runtime = std::make_unique<AppRuntime>(s, p.window);
  if (!p.runtime->ok()) return page_failed(p.runtime->error().c_str());
  p.runtime->start();
  SDL_StartTextInput();
  platform::SdlRenderer& renderer = *p.runtime->sdl_renderer();
  p.pump =
      std::make_unique<platform::SdlEventPump>([&renderer](int wx, int wy, double& sx, double& sy) {
        renderer.window_to_screen(wx, wy, sx, sy);
      });
  emscripten_set_visibilitychange_callback(nullptr, EM_FALSE, visibility_changed);
  emscripten_set_main_loop(frame, 0, 0);
}

// A #game=ID link followed inside the open page: that game's screen, as a link at load opens it.
EMSCRIPTEN_KEEPALIVE void codeswap_open_game(const char* id) { page().deep_link_game = id; }

// The same JSON as the headless dump command; the caller frees it.
EMSCRIPTEN_KEEPALIVE char* codeswap_dump() {
  Page& p = page();
  if (!p.runtime) return strdup("null");
  const std::string text =
      codeswap::app_dump(*p.runtime).dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
  return strdup(text.c_str());
}

// The page's window lost or got back the focus (another tab, another program); getting it
// back is the return to the app, as for a desktop window. The page tells, not SDL: SDL also
// counts the focus moving between the page's own elements.
EMSCRIPTEN_KEEPALIVE void codeswap_focus(int focused) {
  if (page().runtime) set_away(page(), focused == 0);
}

// Text from the page's text field, typed on a phone's own keyboard.
EMSCRIPTEN_KEEPALIVE void codeswap_type(const char* text) {
  if (page().runtime) page().runtime->scene().input().type_text(text);
}

// A key of a phone's keyboard that sends no key event of its own: 0 Backspace, 1 Enter.
EMSCRIPTEN_KEEPALIVE void codeswap_key(int which) {
  if (!page().runtime) return;
  platform::InputState& in = page().runtime->scene().input();
  const int key = which == 0 ? platform::key_backspace : platform::key_enter;
  in.press_key(key);
  in.release_key(key);
}

// One command of the headless script, run at once; 0 when it ran.
EMSCRIPTEN_KEEPALIVE int codeswap_run(const char* line) {
  Page& p = page();
  if (!p.runtime) return 1;
  std::istringstream in(line);
  const int code = codeswap::HeadlessScript(*p.runtime).run(in, "run");
  after_frame(p);
  return code;
}

}  // extern "C"

int main() {
  // The data folder lives in IndexedDB; the app starts once it is loaded.
  // clang-format off
  EM_ASM({
    FS.mkdir("/data");
    FS.mount(IDBFS, {}, "/data");
    FS.syncfs(true, function(error) {
      if (error) console.warn("cannot load the data folder: " + error);
      Module.ccall("codeswap_start", null, [], []);
    });
  });
  // clang-format on
  return 0;
}
