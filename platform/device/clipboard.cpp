#include "platform/device/clipboard.h"

#include <SDL.h>

#include "platform/device/debug_log.h"

namespace platform {

std::unique_ptr<Clipboard> make_system_clipboard() { return std::make_unique<SdlClipboard>(); }

std::string SdlClipboard::get_text() {
  char* text = SDL_GetClipboardText();
  if (text == nullptr) return "";
  std::string result(text);
  SDL_free(text);
  return result;
}

bool SdlClipboard::set_text(std::string_view text) {
  if (SDL_SetClipboardText(std::string(text).c_str()) != 0) {
    debug_log().warn(std::string("cannot set the clipboard: ") + SDL_GetError());
    return false;
  }
  return true;
}

}  // namespace platform
