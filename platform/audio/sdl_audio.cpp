#include "platform/audio/sdl_audio.h"

#include <SDL.h>
#include <SDL_mixer.h>

#include <cmath>
#include <cstdio>
#include <vector>

#include "platform/assets/asset_store.h"
#include "platform/device/debug_log.h"

namespace platform {
namespace {

constexpr int kRate = 44100;

// A short, soft tick: a decaying 1.8 kHz tone, 30 ms long.
std::vector<short> synth_click() {
  const int n = kRate * 30 / 1000;
  std::vector<short> samples(static_cast<size_t>(n) * 2);
  for (int i = 0; i < n; ++i) {
    const double t = static_cast<double>(i) / kRate;
    const double v = std::sin(2 * M_PI * 1800 * t) * std::exp(-t * 160) * 0.35;
    samples[2 * i] = samples[2 * i + 1] = static_cast<short>(v * 32767);
  }
  return samples;
}

}  // namespace

SdlAudio::SdlAudio(const AssetStore& assets) : assets_(assets) {
  if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
    debug_log().write(std::string("audio: no audio (") + SDL_GetError() + "); staying silent");
    return;
  }
  subsystem_ = true;
  if (Mix_OpenAudio(kRate, AUDIO_S16SYS, 2, 1024) != 0) {
    debug_log().write(std::string("audio: cannot open the device (") + Mix_GetError() + "); staying silent");
    return;
  }
  open_ = true;
}

SdlAudio::~SdlAudio() {
  for (auto& [n, c] : chunks_)
    if (c) Mix_FreeChunk(c);
  if (open_) Mix_CloseAudio();
  if (subsystem_) SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

Mix_Chunk* SdlAudio::chunk(int sound) {
  auto it = chunks_.find(sound);
  if (it != chunks_.end()) return it->second;
  const SoundAsset* s = assets_.sound(sound);
  Mix_Chunk* c = nullptr;
  if (s && s->synth == "click") {
    std::vector<short>& samples = synthesised_[sound] = synth_click();
    c = Mix_QuickLoad_RAW(reinterpret_cast<Uint8*>(samples.data()),
                          static_cast<Uint32>(samples.size() * sizeof(short)));
  } else if (s && !s->file.empty()) {
    c = Mix_LoadWAV(s->file.c_str());
  }
  chunks_[sound] = c;
  return c;
}

void SdlAudio::play(int sound, int priority) {
  if (!open_) return;
  Mix_Chunk* c = chunk(sound);
  if (!c) return;
  int channel = Mix_PlayChannel(-1, c, 0);
  if (channel < 0) {
    // Every channel is busy: take the one playing the least important sound, if this one
    // matters at least as much.
    int weakest = -1;
    for (const auto& [ch, p] : priorities_)
      if (Mix_Playing(ch) && p <= priority && (weakest < 0 || p < priorities_[weakest])) weakest = ch;
    if (weakest < 0) return;
    Mix_HaltChannel(weakest);
    channel = Mix_PlayChannel(weakest, c, 0);
  }
  if (channel >= 0) priorities_[channel] = priority;
}

}  // namespace platform
