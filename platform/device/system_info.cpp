#include "platform/device/system_info.h"

#include <array>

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

}  // namespace platform
