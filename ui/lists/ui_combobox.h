#pragma once
// A box showing one chosen text with an arrow. A press opens a drop-down list below the box
// (above it when there is no room below), in front of everything, kept on the screen and
// scrolling when its rows do not fit; the controls under it ignore the pointer while it is
// open. Choosing a row puts its text in the box, notifies the owner and closes the drop-down a
// fifth of a second later; turning to another control closes it too.

#include <string>
#include <string_view>
#include <vector>

#include "ui/core/pointer_block.h"
#include "ui/core/ui_defaults.h"

namespace ui {

class ui_combobox : public ui_defaults {
 public:
  using Base = ui_defaults;
  static constexpr std::string_view kind_name = "ui_combobox";

  // The countdown that closes the drop-down.
  static constexpr int close_countdown = 0;

  ui_combobox();

  std::vector<std::string> items{"Items Not Set"};
  int itemindex = -1;
  InstanceId lookupid = noone;  // the open drop-down list
  double lineheight = 24;
  double cx1 = 1, cy1 = 1, cx2 = 2, cy2 = 2;  // the drop-down's area, kept for the closing
  int uiDrawArrowUp = 0;  // once the drop-down had to open upward, it always does

  void on_step() override;  // a drop-down destroyed by others gives the pointer back
  void on_draw() override;
  void on_pointer_pressed() override;
  void on_countdown(int n) override;
  void on_user(int n, InstanceId other) override;  // 0: a choice from the drop-down
  void on_destroy() override;

 private:
  void open();
  // Where the drop-down goes: below the box, or above it once there is more room there, and
  // never past the screen's edges (it scrolls when its rows do not all fit).
  void place_dropdown(double rows_height);
  void close();
  void choose(InstanceId list);
  // The controls whose boxes overlap the drop-down's area ignore the pointer while it is open.
  void block_under();

  PointerBlock blocked_under;
};

}  // namespace ui
