#pragma once
// A one-line text drawn letter by letter, each letter with its own position, angle, zoom,
// opacity and colour: set in a row inside the control or strung along a path asset and carried
// along it, wobbling, pulsing and fading in one of three patterns, or typed in one by one.
// Nothing is drawn until the animation starts (uiAnimated = 1, or user event 0 at once).
//
// It runs its own oscillators: it consumes uiAnimated at its step, so the easing animators of
// the base control never start for it.

#include <string>
#include <vector>

#include "platform/paths/path_motion.h"
#include "ui/core/ui_defaults.h"

namespace ui {

class ui_textani : public ui_defaults {
 public:
  using Base = ui_defaults;
  static constexpr std::string_view kind_name = "ui_textani";

  int uiTextEffect = 0;    // 0 all alike, 1 alternate letters, 2 alternate words, 3 typewriter
  int uiTypeSpeed = 3;     // typewriter letters per second
  int uiAlignAni = 1;      // the row inside the control: 0 left, 1 centred, 2 right
  int uiPath = -1;         // path asset to string the letters along; -1 none
  double uiPathSpeed = 0;  // pixels per frame along the path; negative runs backwards
  int uiPathAbsolute = 0;  // 1 follows the path at its own coordinates, 0 from the start point

  // Per letter, from index 1 to the text length (index 0 is unused); rebuilt at every start.
  // Owners may change an entry afterwards; positions, and whatever the pattern sets, are
  // rewritten every frame.
  std::vector<std::string> uiCArray;
  std::vector<double> uiCArrayXpos, uiCArrayYpos, uiCArrayRot, uiCArrayZoom, uiCArrayAlpha;
  std::vector<int> uiCArrayColor;

  // Running state.
  std::string CurDispText;
  int CurStartIndex = 1;  // first letter drawn
  int CurInMotion = 0;    // carried along the path
  int CurCanDraw = 0;     // started at least once
  int CurAnimated = 0;    // wobble, pulse or fading was set at the start
  double CurWobble = 0;
  double CurPulse = 1;
  // CurFading is the base's member, which starts at 1 here.
  int CurTypeIndex = 1;    // letters from this index on are not yet typed
  long CurAniCounter = 1;  // frames since creation

  platform::PathMotion motion;

  void on_create() override;
  void on_step() override;
  void on_draw() override;
  void on_user(int n, InstanceId other) override;  // 0 starts; the rest go to the base

  void start();
  // The control reached an end of its path.
  void path_end();
  // Frames between two typed letters, never less than one.
  int type_interval() const;

 private:
  int letters() const { return static_cast<int>(uiCArray.size()) - 1; }
  void place_on_path();
  void place_in_row();
  void apply_pattern();
};

}  // namespace ui
