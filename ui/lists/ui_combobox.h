#pragma once
// A box showing one chosen text with an arrow. A press opens a drop-down list below the box
// (above it when there is no room below), in front of everything; the controls under it ignore
// the pointer while it is open. Choosing a row puts its text in the box, notifies the owner and
// closes the drop-down a fifth of a second later; turning to another control closes it too.

#include <string>
#include <string_view>
#include <vector>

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

  void on_draw() override;
  void on_pointer_pressed() override;
  void on_countdown(int n) override;
  void on_user(int n, InstanceId other) override;  // 0: a choice from the drop-down
  void on_destroy() override;

 private:
  void open();
  void close();
  void choose(InstanceId list);
  // uiMouseHandle of every control whose box overlaps the drop-down's area.
  void set_mouse_handle_under(int handle);
};

}  // namespace ui
