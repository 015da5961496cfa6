#pragma once
// One running ease of a control: drives a group of the control's properties along a numbered
// easing curve, frame by frame (a move, a looping pulse, wobble, fading or glow, a sparkle
// emitter, a pop-up or pop-down, the hover scale), and draws the glow. Only a control's user
// event 12 creates one; it is not a control itself.

#include <string_view>

#include "platform/device/random.h"
#include "platform/scene/instance.h"

namespace ui {

class ui_defaults;

class ui_ani_control : public platform::Instance {
 public:
  using Base = platform::Instance;
  static constexpr std::string_view kind_name = "ui_ani_control";

  int EaseKind = -1;
  platform::InstanceId EaseControl = platform::noone;
  int EaseType = 25;
  double EaseCurTime = 0;
  double EaseStart = 0;
  double EaseEnd = 1;
  double EaseDur = 30;
  double EaseCurValue = 1;
  int EaseDone = 0;
  int EasePause = 0;
  int StartEase = 0;
  int KillEase = 1;
  int initvars = 1;

  void on_create() override;
  void on_step() override;
  void on_draw() override;

 private:
  ui_defaults* control() const;
  // Each handler: first-frame setup, apply the current value, advance the curve.
  void run_move(ui_defaults& c);
  void run_oscillation(ui_defaults& c);
  void run_sparkle(ui_defaults& c);
  void run_scale(ui_defaults& c);
  void advance();
  void emit_spark(ui_defaults& c);

  platform::Random random_;
};

// Stops the vertical move under way on a control (a running ease, or one asked for with
// uiAniMove and not begun) and returns the y at which it would have come to rest, its curve's
// shortfall included; the control's y when no such move is under way. A move that has to be
// turned back starts from there, as it would have had the first one run its course.
double stop_vertical_move(ui_defaults& c);

}  // namespace ui
