/*
 * Plays known and unknown sound numbers with and without an audio device; play gives nothing back
 * to check, so these calls pass by returning normally.
 */
#include "platform/audio/sdl_audio.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include "platform/assets/asset_store.h"

namespace platform {
namespace {

TEST(SdlAudio, PlaysTheSynthesisedClickAndIgnoresUnknownSounds) {
  AssetStore assets;
  ASSERT_TRUE(assets.load(AssetStore::default_dir(), {}));
  SdlAudio audio(assets);  // the dummy driver in tests
  audio.play(assets.sound_number("snd_click"), 1);
  audio.play(12345, 1);
  audio.play(-1, 1);
}

TEST(SdlAudio, WithoutADeviceEveryPlayIsSilent) {
  AssetStore assets;
  ASSERT_TRUE(assets.load(AssetStore::default_dir(), {}));
  // Must be set before SdlAudio is constructed, because SDL picks its driver when audio is
  // initialised.
  SDL_setenv("SDL_AUDIODRIVER", "no-such-driver", 1);
  {
    SdlAudio audio(assets);
    EXPECT_FALSE(audio.available());
    audio.play(assets.sound_number("snd_click"), 1);
  }
  // Restored only after the inner scope has destroyed the audio object, so later tests get the
  // dummy driver again.
  SDL_setenv("SDL_AUDIODRIVER", "dummy", 1);
}

}  // namespace
}  // namespace platform
