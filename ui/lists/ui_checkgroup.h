#pragma once
// A column of labelled check boxes filling the control. In single-select mode it works as a
// group of radio buttons (itemindex is the one checked row); in multi-select mode each row
// toggles by itself (itemschecked). Every press tells the owner, who reads those fields.

#include <string>
#include <vector>

#include "ui/core/ui_defaults.h"

namespace ui {

class ui_checkgroup : public ui_defaults {
 public:
  using Base = ui_defaults;
  static constexpr std::string_view kind_name = "ui_checkgroup";

  std::vector<std::string> items{"Items Not Set"};
  std::vector<int> itemschecked{0};  // multi-select: 1 per checked row; missing rows unchecked
  int itemindex = -1;                // the row last pressed
  double lineheight = 24;            // h div the count of items, from the last draw pass

  void on_pointer_pressed() override;
  void on_draw() override;

  bool row_checked(int row) const;
};

}  // namespace ui
