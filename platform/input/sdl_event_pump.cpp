#include "platform/input/sdl_event_pump.h"

#include <SDL.h>

namespace platform {

int key_from_sdl(int k) {
  switch (k) {
    case SDLK_BACKSPACE: return key_backspace;
    case SDLK_TAB: return key_tab;
    case SDLK_RETURN:
    case SDLK_KP_ENTER: return key_enter;
    case SDLK_ESCAPE: return key_escape;
    case SDLK_DELETE: return key_delete;
    case SDLK_LEFT: return key_left;
    case SDLK_RIGHT: return key_right;
    case SDLK_UP: return key_up;
    case SDLK_DOWN: return key_down;
    case SDLK_HOME: return key_home;
    case SDLK_END: return key_end;
    case SDLK_INSERT: return key_insert;
    case SDLK_LSHIFT:
    case SDLK_RSHIFT: return key_shift;
    default: return (k >= 32 && k < 127) ? k : -1;
  }
}

PumpResult SdlEventPump::pump(InputState& in, const std::function<bool(const SDL_Event&)>& intercept) {
  PumpResult result;
  SDL_Event e;
  while (SDL_PollEvent(&e)) {
    if (intercept && intercept(e)) continue;
    double sx = 0, sy = 0;
    switch (e.type) {
      case SDL_QUIT: result.quit = true; break;
      case SDL_MOUSEMOTION:
        to_screen_(e.motion.x, e.motion.y, sx, sy);
        in.move_pointer(sx, sy);
        break;
      case SDL_MOUSEBUTTONDOWN:
        if (e.button.button != SDL_BUTTON_LEFT) break;
        to_screen_(e.button.x, e.button.y, sx, sy);
        in.press_pointer(sx, sy);
        break;
      case SDL_MOUSEBUTTONUP:
        if (e.button.button != SDL_BUTTON_LEFT) break;
        to_screen_(e.button.x, e.button.y, sx, sy);
        in.release_pointer(sx, sy);
        break;
      case SDL_MOUSEWHEEL:
        if (e.wheel.y > 0) in.wheel_up = true;
        if (e.wheel.y < 0) in.wheel_down = true;
        break;
      case SDL_KEYDOWN: {
        const int k = key_from_sdl(e.key.keysym.sym);
        in.shift = (e.key.keysym.mod & KMOD_SHIFT) != 0;
        in.ctrl = (e.key.keysym.mod & KMOD_CTRL) != 0;
        if (k >= 0 && !e.key.repeat) in.press_key(k);
        else if (k >= 0) in.repeat_key(k);  // repeats count as presses, not new holds
        if (k == key_backspace || k == key_enter) in.last_char = k == key_enter ? "\r" : "\b";
        break;
      }
      case SDL_KEYUP: {
        const int k = key_from_sdl(e.key.keysym.sym);
        if (k >= 0) in.release_key(k);
        in.shift = (e.key.keysym.mod & KMOD_SHIFT) != 0;
        in.ctrl = (e.key.keysym.mod & KMOD_CTRL) != 0;
        break;
      }
      case SDL_TEXTINPUT: in.type_text(e.text.text); break;
      case SDL_RENDER_TARGETS_RESET:
      case SDL_RENDER_DEVICE_RESET: result.targets_lost = true; break;
      case SDL_APP_DIDENTERBACKGROUND: result.entered_background = true; break;
      case SDL_WINDOWEVENT:
        if (e.window.event == SDL_WINDOWEVENT_FOCUS_LOST) result.focus_lost = true;
        if (e.window.event == SDL_WINDOWEVENT_FOCUS_GAINED) result.focus_gained = true;
        break;
      default: break;
    }
  }
  return result;
}

}  // namespace platform
