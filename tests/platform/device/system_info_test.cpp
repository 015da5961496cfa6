/*
 * Checks how SDL's platform names map to OsType, first from a table and then for the machine
 * running the test.
 */
#include "platform/device/system_info.h"

#include <gtest/gtest.h>

namespace {

using platform::OsType;

TEST(SystemInfo, DesktopsReportAsTheWindowsDesktopAndPhonesAsThemselves) {
  struct Case {
    std::string platform;
    OsType type;
  };
  // The names are spelled as SDL_GetPlatform returns them, including its text for a platform it
  // does not know. Mac and Linux share the Windows desktop type, while a name with no type of its
  // own, or an empty one, becomes kOther.
  const std::vector<Case> cases = {
      {"Windows", OsType::kWindowsDesktop},
      {"Mac OS X", OsType::kWindowsDesktop},
      {"Linux", OsType::kWindowsDesktop},
      {"FreeBSD", OsType::kWindowsDesktop},
      {"Android", OsType::kAndroid},
      {"iOS", OsType::kIos},
      {"WinRT", OsType::kWindowsPhone},
      {"Emscripten", OsType::kOther},
      {"tvOS", OsType::kOther},
      {"Unknown (see SDL_platform.h)", OsType::kOther},
      {"", OsType::kOther},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(platform::os_type_for_platform(c.platform), c.type) << c.platform;
  }
}

// Holds only where the tests run on a desktop; api_level is expected to be 0 there.
TEST(SystemInfo, ThisDesktopBuildIsTheWindowsDesktop) {
  const platform::SystemInfo info = platform::current_system_info();
  EXPECT_EQ(info.type, OsType::kWindowsDesktop) << info.platform_name;
  EXPECT_FALSE(info.version.empty());
  EXPECT_EQ(info.api_level, 0);
}

}  // namespace
