#pragma once
// A horizontal level bar for a percentage: a background, a bar coloured by two thresholds, a
// frame, an optional background image whose opaque area fixes the bar's area, an optional
// three-piece bar image, a blinking bar at the lowest level, and a shown value that runs
// towards a newly set one at a fixed rate.

#include "ui/core/ui_defaults.h"

namespace ui {

class ui_gauge : public ui_defaults {
 public:
  using Base = ui_defaults;
  static constexpr std::string_view kind_name = "ui_gauge";

  double uiValue = 100;    // percent
  double uiSetValue = -1;  // a new value, taken over at the next draw
  int uiAniDraw = 1;       // the shown value runs to a new value instead of jumping
  int uiBarColor = 32768;  // at or above uiBarLevel
  double uiBarLevel = 35;
  int uiBarColor2 = 65535;  // at or above uiBarLevel2, below uiBarLevel
  double uiBarLevel2 = 10;
  int uiBarColor3 = 255;     // below uiBarLevel2
  int uiBarFlash = 15;       // in the lowest band the bar blinks off once every this many frames
  int uiDrawSquare = 0;      // 1: square corners
  int uiBackSprite = -4;     // background image; its opaque area is the bar area
  int uiBarSprite = -4;      // bar image: left cap, middle, right cap
  double uiSpriteScale = 1;  // of the background image; 0 stretches it over the box

  double curValue = -1;     // the shown value, -1 until the first draw
  double curValueMove = 0;  // the part of a change not yet shown, signed
  int curAniCounter = 0;    // frames spent in the lowest band

  void on_create() override;
  void on_draw() override;

 private:
  struct Area {
    double x, y, w, h;
  };
  Area bar_area() const;
  void take_new_value();
  void run_shown_value();
  void draw_bar_image(const Area& a, double bw, int colour, bool bar_shown);
};

}  // namespace ui
