#pragma once
// A static text control: draws uiTextValue inside its box, word-wrapped to the box width,
// aligned left, centred or right, over an optional rounded background, with optional outline
// rings and drop shadows in uiBackColor2. It takes no input and never takes the focus.
//
// User event 1 lays the text out at once (containers call it to read uiCurHeight); otherwise
// the draw pass lays it out again whenever uiTextValue differs from lasttext.

#include <string>
#include <vector>

#include "ui/core/ui_defaults.h"

namespace ui {

class ui_label : public ui_defaults {
 public:
  using Base = ui_defaults;
  static constexpr std::string_view kind_name = "ui_label";

  int uiBackColor2 = 12632256;  // outline rings and shadows
  double uiLineSpacing = 1;     // extra pixels between lines
  int uiCenterWrap = 1;         // centre the block vertically; 0 starts it at the top
  int uiDrawOutlines = 0;       // outline rings, each 1 pixel further out
  int uiDrawShadows = 0;        // stacked drop shadows, each 1 pixel further down-right

  // Layout state, read by containers.
  std::vector<std::string> items{""};  // the laid-out lines
  int numitems = 1;
  int multLines = 0;
  std::string lasttext;  // "" forces a new layout at the next draw

  void on_create() override;
  void on_draw() override;
  void on_user(int n, InstanceId other) override;  // 1 lays out; the rest go to the base

  // Splits uiTextValue into items at the box width and sets numitems, multLines and
  // uiCurHeight (the block height plus a 5-pixel margin).
  void layout();

 private:
  const std::string& line(int i) const;
  // Where and how this frame's lines are drawn: the anchor x, the top line's y, the distance
  // between lines, and the scales and angle with the effect offsets applied.
  struct Pen {
    double x, top, step, xscale, yscale, angle;
  };
  void draw_line(int i, const Pen& pen, double dx, double dy, int colour);
};

}  // namespace ui
