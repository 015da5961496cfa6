/*
 * Hands a URL to SDL only after is_openable_url() accepts it; a refusal and a failed SDL_OpenURL()
 * are both logged and both answer false.
 */
#include <SDL.h>

#include "platform/device/debug_log.h"
#include "platform/device/url_opener.h"

namespace platform {

std::unique_ptr<UrlOpener> make_system_url_opener() { return std::make_unique<SdlUrlOpener>(); }

bool SdlUrlOpener::open(std::string_view url) {
  if (!is_openable_url(url)) return refuse_url(url);
  if (SDL_OpenURL(std::string(url).c_str()) != 0) {
    debug_log().warn("cannot open the URL \"" + std::string(url) + "\": " + SDL_GetError());
    return false;
  }
  return true;
}

}  // namespace platform
