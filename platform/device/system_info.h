#pragma once
// The operating system the app runs on, as the app's platform flags know systems. Every desktop
// build (Windows, macOS, Linux, the BSDs) reports itself as the Windows desktop, so the flags and
// the clipboard behave on it as they do there; Android and iOS report themselves.

#include <string>
#include <string_view>

namespace platform {

enum class OsType { kWindowsDesktop, kAndroid, kIos, kWindowsPhone, kOther };

struct SystemInfo {
  OsType type = OsType::kOther;
  std::string platform_name;  // as SDL names it: "Linux", "Android", ...
  std::string version;        // the system's version text, "" when unknown
  int api_level = 0;          // Android's API level; 0 elsewhere
};

// The type for an SDL platform name. "WinRT" (SDL's build for Windows phones) is the Windows Phone.
OsType os_type_for_platform(std::string_view sdl_platform_name);

SystemInfo current_system_info();

}  // namespace platform
