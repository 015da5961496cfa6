#pragma once
// The your-code panel at the top of the game screen: it reads the player's stored code for the
// game, counts the 600-minute cool-down down once a second, offers the resubmit button when it
// ends, and re-checks the e-mail validation when the app comes back from the background.

#include "platform/scene/instance.h"

namespace codeswap {

class keys : public platform::Instance {
 public:
  using Base = platform::Instance;
  static constexpr std::string_view kind_name = "keys";
  static constexpr int tick_countdown = 0;
  static constexpr double title_width = 720;  // the game's name, across the screen

  void on_create() override;
  void on_step() override;
  void on_draw() override;
  void on_countdown(int n) override;
  // Arms the one-second tick again.
  void restart_tick();
  // The service took the player's code: the 600-minute cool-down starts again.
  void start_cooldown();
  // Goes back to the code recorded for the game, with its cool-down, on the key button too
  // ("PASTE CODE" when there is none): what a dropped code entry or a failed post leaves.
  void show_recorded_code();

 private:
  // Reads the recorded code and its cool-down into the state; false when there is none.
  bool load_recorded_code();
};

// "599:05": minutes, a colon and the seconds with a leading 0 below 10.
std::string cooldown_text(int minutes, int seconds);

}  // namespace codeswap
