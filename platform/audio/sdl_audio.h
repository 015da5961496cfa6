#pragma once
// Audio through SDL2_mixer. Sounds come from the asset manifest: a file, or a short sound
// synthesised when loaded ("click"). If the device cannot be opened every play is a no-op.

#include <map>

#include "platform/audio/audio.h"

struct Mix_Chunk;

namespace platform {

class AssetStore;

class SdlAudio : public Audio {
 public:
  explicit SdlAudio(const AssetStore& assets);
  ~SdlAudio() override;
  SdlAudio(const SdlAudio&) = delete;
  SdlAudio& operator=(const SdlAudio&) = delete;

  bool available() const { return open_; }
  void play(int sound, int priority) override;

 private:
  Mix_Chunk* chunk(int sound);
  const AssetStore& assets_;
  bool subsystem_ = false;
  bool open_ = false;
  std::map<int, Mix_Chunk*> chunks_;
  std::map<int, std::vector<short>> synthesised_;
  std::map<int, int> priorities_;  // by mixer channel
};

}  // namespace platform
