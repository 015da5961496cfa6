#include "platform/device/system_info.h"

#include <SDL.h>

#include <array>

#if defined(__unix__) || defined(__APPLE__)
#include <sys/utsname.h>
#endif

namespace platform {

OsType os_type_for_platform(std::string_view name) {
  static constexpr std::array<std::string_view, 8> kDesktops = {
      "Windows", "Mac OS X", "Linux", "FreeBSD", "NetBSD", "OpenBSD", "BSDI", "Solaris"};
  for (std::string_view desktop : kDesktops) {
    if (name == desktop) return OsType::kWindowsDesktop;
  }
  if (name == "Android") return OsType::kAndroid;
  if (name == "iOS") return OsType::kIos;
  if (name == "WinRT") return OsType::kWindowsPhone;
  return OsType::kOther;
}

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
