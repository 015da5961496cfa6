#pragma once
// What the vertical and the horizontal list do alike, each along its own axis: the pointer and
// wheel handlers that drive its ListScroll, the release that makes a tap or a flick, user events
// 0 (release handling) and 1 (memo wrap), the countdown that carries a tap's notification, the
// scrolling part of the step, the start of the draw and the off-screen target the items are
// drawn into. It is no kind of its own: each list is a kind derived from the base control.
//
// `List` gives what depends on the axis: scroll(), along(input) (the pointer on its axis),
// pressed_at() (where the press began), select_tapped() and start_flick(pointer); and the
// properties read here, which stay the kind's own.

#include "ui/core/routine_table.h"
#include "ui/core/ui_defaults.h"

namespace ui {

template <class List>
class AxisList : public ui_defaults {
 public:
  void on_countdown(int n) override;
  void on_user(int n, InstanceId other) override;  // 0 release handling, 1 memo wrap
  void on_pointer_pressed() override;
  void on_pointer_held() override;
  void on_pointer_released() override;
  void on_pointer_leave() override;
  void on_wheel_up() override;
  void on_wheel_down() override;
  void on_screen_end() override;
  void on_destroy() override;

 protected:
  // The tap part of the release handling: the tapped item is selected, and the owner told
  // uiDelayEvent frames later (and the combo box the list belongs to at once).
  virtual void on_tap();
  // The start of a step: a memo to wrap, a request to go back to the start.
  void take_requests();
  // The end of a step: the credits roll, the elastic return and the overscroll limit.
  void step_scroll();
  bool pointer_over() const;
  // The first item with room whose far end (itemspos) lies past list coordinate p along the
  // axis, or -1: an item of height or width 0 is hidden and never chosen.
  int item_past(double p) const;
  // The release handling for a press that ended otherwise than by a release over the list.
  void end_press_without_tap();
  // The draw's common start: the base control's draw and the list's font and alignment; false
  // when the list is hidden and draws nothing more.
  bool draw_begins();
  // The program's renderer numbered uiCustomDrawScript, or null for the built-in items (also
  // when the number names no renderer).
  const RowRenderer* custom_renderer() const;
  // Clears CurSurface for items drawn unfiltered and paints w by h of it with the back colour and
  // its border, when the list draws one.
  void paint_target_back(double w, double h);
  // Makes CurSurface at least w by h (in powers of two) unless it exists; false if it cannot.
  bool ensure_target(double w, double h);
  void free_target();

 private:
  List& list() { return static_cast<List&>(*this); }
  const List& list() const { return static_cast<const List&>(*this); }
  void release_handling();
  void memo_wrap();
};

}  // namespace ui
