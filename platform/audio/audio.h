#pragma once
// Playing a sound once with a priority. Without an audio device the app stays silent.

#include <vector>

namespace platform {

class Audio {
 public:
  virtual ~Audio() = default;
  virtual void play(int sound, int priority) = 0;
};

// Remembers what was played; for tests and headless runs.
class RecordingAudio : public Audio {
 public:
  struct Play {
    int sound, priority;
  };
  std::vector<Play> played;
  void play(int sound, int priority) override { played.push_back({sound, priority}); }
};

}  // namespace platform
