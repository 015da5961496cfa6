/*
 * Fills a SystemInfo on SDL builds: SDL's platform name decides the type, and the preprocessor
 * decides whether the version comes from Android's SDK level or from uname().
 */
#include <SDL.h>

#include "platform/device/system_info.h"

#if defined(__unix__) || defined(__APPLE__)
#include <sys/utsname.h>
#endif

namespace platform {

SystemInfo current_system_info() {
  SystemInfo info;
  info.platform_name = SDL_GetPlatform();
  info.type = os_type_for_platform(info.platform_name);
#if defined(__ANDROID__)
  info.api_level = SDL_GetAndroidSDKVersion();
  info.version = std::to_string(info.api_level);
#elif defined(__unix__) || defined(__APPLE__)
  utsname names{};
  if (uname(&names) == 0) info.version = names.release;
#endif
  return info;
}

}  // namespace platform
