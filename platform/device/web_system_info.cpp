#include <emscripten.h>

#include <cstdlib>

#include "platform/device/system_info.h"

namespace platform {
namespace {

// The phone the page runs on, from the browser's user agent; a desktop browser is the desktop.
// clang-format off
EM_JS(int, browser_os, (), {
  const agent = navigator.userAgent || "";
  if (/Windows Phone/i.test(agent)) return 3;
  if (/Android/i.test(agent)) return 1;
  if (/iPhone|iPad|iPod/.test(agent) || (/Macintosh/.test(agent) && navigator.maxTouchPoints > 1)) return 2;
  return 0;
});
EM_JS(char*, browser_agent, (), { return stringToNewUTF8(navigator.userAgent || ""); });
// clang-format on

}  // namespace

SystemInfo current_system_info() {
  static constexpr OsType kTypes[] = {OsType::kWindowsDesktop, OsType::kAndroid, OsType::kIos,
                                      OsType::kWindowsPhone};
  SystemInfo info;
  info.type = kTypes[browser_os()];
  info.platform_name = "Browser";
  char* agent = browser_agent();
  info.version = agent;
  std::free(agent);
  return info;
}

}  // namespace platform
