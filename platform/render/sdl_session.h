#pragma once
// SDL with its image and font libraries, started for the life of a program. Headless, SDL's
// dummy drivers stand in for the display and the sound, unless the caller chose others.

#include <SDL.h>
#include <SDL_image.h>
#include <SDL_ttf.h>

#include <cstdlib>

namespace platform {

struct SdlSession {
  bool ok = false;
  // `own_signals`: the program handles SIGTERM and SIGINT itself, so SDL installs no handlers.
  SdlSession(bool headless, bool own_signals) {
    if (own_signals) SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
    if (headless) {
      setenv("SDL_VIDEODRIVER", "dummy", 0);
      setenv("SDL_AUDIODRIVER", "dummy", 0);
    }
    ok = SDL_Init(SDL_INIT_VIDEO | SDL_INIT_EVENTS | SDL_INIT_TIMER) == 0;
    if (!ok) return;
    IMG_Init(IMG_INIT_PNG);
    TTF_Init();
  }
  ~SdlSession() {
    TTF_Quit();
    IMG_Quit();
    SDL_Quit();
  }
  SdlSession(const SdlSession&) = delete;
  SdlSession& operator=(const SdlSession&) = delete;
};

}  // namespace platform
