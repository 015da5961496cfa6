#pragma once
// A label whose number counts toward a new target by a fixed step per frame instead of jumping.
// While it counts it throws particle effects and lets its animators (pulse, wobble, ...) run;
// at rest they are paused. The owner writes a target to uiSetScore; the text follows by itself.
// The label it derives from draws the text.

#include <string>

#include "platform/device/random.h"
#include "ui/text/ui_label.h"

namespace ui {

class ui_label_score : public ui_label {
 public:
  using Base = ui_label;
  static constexpr std::string_view kind_name = "ui_label_score";

  double uiSetScore = -1;  // a new target; -1 nothing pending
  double uiScoreInc = 10;  // step per frame
  int uiScoreDec = 0;      // decimals in the text
  int uiScoreLength = 1;   // places before the decimal point, padded with spaces
  int uiEffectAbove = -1;  // particle effect kind thrown in front of the scene, -1 none
  int uiEffectBelow = -1;  // and behind it
  int uiEffectColor = 65535;
  int uiEffectDelay = 5;  // frames that must pass (more than this many) between two throws

  double lscurval = 0;  // shown
  double lsvalue = 0;   // target
  double lsdelta = 0;   // still to go; 0 at rest
  double lsinc = 0;     // signed step of this count
  int ischanging = 0;
  int lsanimated = 1;  // the animators are allowed to run
  int lseffectcount = 0;

  void on_create() override;
  void on_step() override;

  // lscurval with uiScoreDec decimals and at least uiScoreLength places before the point.
  std::string score_text() const;

 private:
  void pause_animators(int pause);
  void throw_effects();
  platform::Random random_;
};

}  // namespace ui
