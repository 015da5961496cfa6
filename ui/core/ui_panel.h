#pragma once
// A container: a rounded background with an optional image, to which other controls attach by
// naming it in their uiAnchor. It passes its enabled and visible state on to its children when
// that state changes, and can make itself modal so that every control outside it ignores the
// pointer. It takes no focus and draws no text.

#include <vector>

#include "ui/core/pointer_block.h"
#include "ui/core/ui_defaults.h"

namespace ui {

class ui_panel : public ui_defaults {
 public:
  using Base = ui_defaults;
  static constexpr std::string_view kind_name = "ui_panel";

  int uiBackColor2 = 16711680;  // edge colour; 0 takes uiBackColor
  int uiDrawRectangle = 0;      // 1: square corners
  int uiPanelSprite = -1;       // image drawn on the panel; -1 none
  int uiSpriteIndex = 0;
  double uiSpriteScale = 1;  // 0 stretches the image over the panel
  int uiSetModal = 0;        // 1 makes the panel modal; back to 0 ends it

  int OldEnabled = -1, OldVisible = -1;  // the state seen in the previous frame
  int whatchanged = 0;                   // 0 nothing, 1 enabled, 2 visible
  std::vector<InstanceId> array_ids;     // the children recorded at the last change
  std::vector<int> array_Enabled, array_Visible;
  int panelfocused = 0;  // the modal state is in force

  void on_create() override;
  void on_step() override;
  void on_draw() override;
  void on_destroy() override;  // a modal panel gives the pointer back to what it blocked
  // 1 pass the state on, 2 restore it, 3 modal on, 4 modal off; the rest as for every control.
  void on_user(int n, InstanceId other) override;

 private:
  void pass_state_on();
  void restore_state();
  void block_outside();
  void release_outside();

  PointerBlock blocked_outside;  // what the modal state made deaf
};

}  // namespace ui
