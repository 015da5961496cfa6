#pragma once
// Turns SDL events into the scene's input state, with pointer positions in screen pixels.

#include <functional>

#include "platform/input/input_state.h"

union SDL_Event;

namespace platform {

struct PumpResult {
  bool quit = false;
  bool targets_lost = false;
  bool focus_lost = false, focus_gained = false, entered_background = false;
};

class SdlEventPump {
 public:
  using ToScreen = std::function<void(int wx, int wy, double& sx, double& sy)>;
  explicit SdlEventPump(ToScreen to_screen) : to_screen_(std::move(to_screen)) {}

  // Drains the SDL queue into `input`. Events that `intercept` returns true for are not passed on.
  PumpResult pump(InputState& input, const std::function<bool(const SDL_Event&)>& intercept = {});

 private:
  ToScreen to_screen_;
};

// The toolkit's key code for an SDL key, or -1 for keys it does not use.
int key_from_sdl(int sdl_keycode);

}  // namespace platform
