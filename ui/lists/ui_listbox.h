#pragma once
// The simpler vertical list: every row is one text line high, the rows are drawn straight to
// the screen, and a tap notifies the owner at once. It scrolls like the extended list box
// (drag, flick, wheel, elastic return, memo and credits) and is the combo box's drop-down.
//
// It shares the extended list box's scrolling code, but as a kind it derives from the base
// control: it is not one of the extended list box's instances.

#include <string_view>

#include "ui/lists/ui_listbox_ext.h"

namespace ui {

class ui_listbox : public ui_listbox_ext {
 public:
  using Base = ui_defaults;
  static constexpr std::string_view kind_name = "ui_listbox";

  ui_listbox();

  void on_draw() override;
  void on_user(int n, InstanceId other) override;  // 0 release handling, 1 memo wrap

 protected:
  void on_tap() override;

 private:
  // Recomputes the row height from uiFont: the height of "XgpT" times uiYscale, plus 5.
  double measure_line_height();
  void draw_rows(double w, double h);
};

}  // namespace ui
