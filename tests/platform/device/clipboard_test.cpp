/*
 * Sends strings through SDL's clipboard and back; the clipboard belongs to the video subsystem,
 * which therefore has to be running before the first call.
 */
#include "platform/device/clipboard.h"

#include <SDL.h>
#include <gtest/gtest.h>

namespace {

TEST(SdlClipboard, RoundTripsTextThroughTheSystemClipboard) {
  ASSERT_EQ(SDL_InitSubSystem(SDL_INIT_VIDEO), 0) << SDL_GetError();
  platform::SdlClipboard clipboard;
  // Accented and markup characters must come back byte for byte, and an empty text must replace
  // the previous one.
  for (const std::string text : {"AB-12-CD", "caf\xc3\xa9 <!--!> https://x.example/?a=1&b=2", ""}) {
    EXPECT_TRUE(clipboard.set_text(text));
    EXPECT_EQ(clipboard.get_text(), text);
  }
  SDL_QuitSubSystem(SDL_INIT_VIDEO);
}

}  // namespace
