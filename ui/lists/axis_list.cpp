#include "ui/lists/axis_list.h"

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "platform/render/renderer.h"
#include "platform/scene/scene.h"
#include "ui/core/control_text.h"
#include "ui/lists/list_metrics.h"
#include "ui/lists/list_scroll.h"
#include "ui/lists/memo_wrap.h"
#include "ui/lists/ui_listbox_ext.h"
#include "ui/lists/ui_listbox_horz.h"

namespace ui {

template <class List>
bool AxisList<List>::pointer_over() const {
  const platform::InputState& in = scene().input();
  return box().contains(in.pointer_x, in.pointer_y);
}

template <class List>
int AxisList<List>::item_past(double p) const {
  const std::vector<double>& ends = list().itemspos;
  double start = 0;
  for (size_t i = 0; i < ends.size(); ++i) {
    if (ends[i] > start && ends[i] > p) return int(i);
    start = ends[i];
  }
  return -1;
}

// --- pointer ---

template <class List>
void AxisList<List>::on_pointer_pressed() {
  if (!responsive()) return;
  ui_defaults::on_pointer_pressed();
  if (list().mouse_move == 1) return;
  list().scroll().press(list().along(scene().input()), scene().micros());
}

template <class List>
void AxisList<List>::on_pointer_held() {
  if (responsive()) list().scroll().hold(list().along(scene().input()));
}

template <class List>
void AxisList<List>::on_pointer_released() {
  if (responsive()) scene().user_event(this, 0, id);
}

template <class List>
void AxisList<List>::on_pointer_leave() {
  if (responsive() && list().mouse_move == 1) end_press_without_tap();
}

template <class List>
void AxisList<List>::end_press_without_tap() {
  list().tappable = 0;
  scene().user_event(this, 0, id);
}

template <class List>
void AxisList<List>::on_wheel_down() {
  if (list().noscroll == 0 && pointer_over()) list().scroll().wheel(true);
}

template <class List>
void AxisList<List>::on_wheel_up() {
  if (list().noscroll == 0 && pointer_over()) list().scroll().wheel(false);
}

// --- release, tap and notification ---

template <class List>
void AxisList<List>::on_user(int n, InstanceId other) {
  if (n == 0)
    release_handling();
  else if (n == 1)
    memo_wrap();
  else
    ui_defaults::on_user(n, other);
}

template <class List>
void AxisList<List>::release_handling() {
  List& l = list();
  const double p = l.along(scene().input());
  l.mouse_move = 0;
  l.rubberbanding = 0;
  const double moved = std::abs(p - l.pressed_at());
  // Only a press that began on the list and ends by a release over it may be a tap: not one
  // that slid off the list or passed the overscroll limit, nor a release after a press
  // elsewhere.
  const bool tap = l.tappable == 1;
  l.tappable = 0;
  if (moved < list_metrics::tap_distance) {
    if (tap) on_tap();
    return;
  }
  if (l.noscroll == 0) l.start_flick(p);
}

template <class List>
void AxisList<List>::on_tap() {
  List& l = list();
  // An empty list has no item to select, so it keeps -1 and reports nothing.
  if (l.items.empty()) return;
  l.select_tapped();
  countdown[List::notify_countdown] = std::max(l.uiDelayEvent, 1);
  if (platform::Instance* combo = scene().find(l.uiComboID))
    scene().user_event(combo, uiEventNum, id);
  play_click();
}

template <class List>
void AxisList<List>::on_countdown(int n) {
  if (n == List::notify_countdown)
    notify(false);
  else
    ui_defaults::on_countdown(n);
}

template <class List>
void AxisList<List>::memo_wrap() {
  List& l = list();
  // A memo set together with a size is wrapped to that size, not to the unsized box: the step
  // comes before the draw pass that would apply it.
  apply_requested_size();
  const std::string text = l.uiMemo;
  l.uiMemo.clear();
  l.drawy = 0;
  platform::Renderer& r = scene().renderer();
  const int font = r.font();
  r.set_font(uiFont);
  l.items = ui::memo_wrap(text, width() - 3, [&r](std::string_view s) { return r.text_width(s); });
  r.set_font(font);
}

// --- step ---

template <class List>
void AxisList<List>::take_requests() {
  List& l = list();
  if (!l.uiMemo.empty()) scene().user_event(this, 1, id);
  if (l.uiMoveToTop != 0) {
    l.drawy = 0;
    l.uiMoveToTop = 0;
  }
}

template <class List>
void AxisList<List>::step_scroll() {
  List& l = list();
  ListScroll s = l.scroll();
  if (l.mouse_move == 0 && l.uiCredits != 0 && s.roll_credits()) return;
  s.elastic_return();
  s.limit_overscroll();
}

// --- drawing ---

template <class List>
bool AxisList<List>::draw_begins() {
  ui_defaults::on_draw();
  platform::Renderer& r = scene().renderer();
  r.set_font(uiFont);
  r.set_halign(halign_of(uiAlign));
  r.set_valign(platform::VAlign::top);
  return uiZoomFactor != 0.1 && uiVisible != 0;
}

template <class List>
bool AxisList<List>::ensure_target(double w, double h) {
  platform::Renderer& r = scene().renderer();
  int& target = list().CurSurface;
  if (target >= 0 && r.target_exists(target)) return true;
  const auto power_of_two = [](double v) {
    int p = 1;
    while (p < std::ceil(v)) p *= 2;
    return p;
  };
  target = r.target_create(power_of_two(w), power_of_two(h));
  return target >= 0;
}

template <class List>
const RowRenderer* AxisList<List>::custom_renderer() const {
  const int number = list().uiCustomDrawScript;
  if (number == -1) return nullptr;
  const auto& table = routines().row_renderers;
  auto it = table.find(number);
  return it != table.end() && it->second ? &it->second : nullptr;
}

template <class List>
void AxisList<List>::paint_target_back(double w, double h) {
  platform::Renderer& r = scene().renderer();
  r.clear(0, 0);
  r.set_texture_filter(false);
  if (list().uiDrawSquare != 0) uiRadiusX = uiRadiusY = 0;
  if (uiDrawBackColor == 0) return;
  r.set_colour(uiBackColor);
  r.draw_roundrect(0, 0, w, h, uiRadiusX, uiRadiusY, false);
  r.set_colour(uiBorderBackColor);
  r.draw_roundrect(0, 0, w, h, uiRadiusX, uiRadiusY, true);
}

template <class List>
void AxisList<List>::free_target() {
  int& target = list().CurSurface;
  if (target >= 0 && scene().renderer().target_exists(target)) scene().renderer().target_free(target);
  target = -1;
}

template <class List>
void AxisList<List>::on_screen_end() { free_target(); }

template <class List>
void AxisList<List>::on_destroy() {
  free_target();
  ui_defaults::on_destroy();
}

template class AxisList<ui_listbox_ext>;
template class AxisList<ui_listbox_horz>;

}  // namespace ui
