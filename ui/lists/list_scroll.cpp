#include "ui/lists/list_scroll.h"

#include <cmath>

#include "ui/core/control_text.h"

namespace ui {

namespace {
constexpr double flick_time_ms = 160;  // a release within this of the press flicks
}  // namespace

double ListScroll::end() const { return f_.noscroll == 0 ? f_.bottomline : 0; }

bool ListScroll::moving_by_itself() const {
  return f_.flicked != 0 || f_.rubberbanding != 0 || f_.drawy > 0 || f_.drawy < end();
}

void ListScroll::press(double pointer, int64_t now_micros) {
  f_.mouse_orig = f_.mouse_pressed = pointer;
  f_.mouse_move = 1;
  // A press on a list that moves by itself only stops it: the player aimed at no row.
  f_.tappable = moving_by_itself() ? 0 : 1;
  f_.flicked = 0;
  f_.mouse_time = now_micros;
}

void ListScroll::hold(double pointer) {
  if (f_.mouse_move != 1 || f_.noscroll != 0) return;
  f_.drawy += pointer - f_.mouse_pressed;
  f_.mouse_pressed = pointer;
}

void ListScroll::wheel(bool toward_end) {
  if (toward_end) {
    f_.drawy -= quotient(extent_, 10);
    if (f_.drawy >= f_.bottomline - quotient(extent_, 3)) return;
  } else {
    f_.drawy += quotient(extent_, 10);
    if (f_.drawy <= quotient(extent_, 3)) return;
  }
  // Past the limit only a drag in progress ends as a release would; otherwise a wheel turn
  // over the spot of the last press would count as a tap.
  if (f_.mouse_move == 1)
    end_press_();
  else
    f_.rubberbanding = 0;
}

void ListScroll::start_flick(double pointer, int64_t now_micros, double spread) {
  const double moved = std::abs(pointer - f_.mouse_orig);
  const double t = double(now_micros - f_.mouse_time) / 1000;
  if (t < flick_time_ms) f_.flicked = std::abs(50 - t + spread * moved);
  if (pointer < f_.mouse_orig) f_.flicked = -f_.flicked;
}

bool ListScroll::roll_credits() {
  f_.drawy -= 0.6;
  if (f_.drawy > f_.bottomline) return false;
  f_.drawy = 0;
  return true;
}

void ListScroll::elastic_return() {
  if (f_.mouse_move != 0) return;
  if (f_.drawy > 0) {
    if (f_.rubberbanding == 0) {
      f_.rubberbanding = 1;
      f_.bandstep = quotient(f_.drawy, 6) + 2;
    }
    f_.drawy -= f_.bandstep;
    if (f_.drawy <= 0) {
      f_.drawy = 0;
      f_.rubberbanding = 0;
      f_.flicked = 0;
    }
  }
  // Content shorter than the control comes back to the start as well, so rows left outside the
  // window (after rows were hidden) cannot stay out of reach.
  const double to = end();
  if (f_.drawy < to) {
    if (f_.rubberbanding == 0) {
      f_.rubberbanding = 1;
      f_.bandstep = std::abs(quotient(f_.drawy - to, 6)) + 2;
    }
    f_.drawy += f_.bandstep;
    if (f_.drawy >= to) {
      f_.drawy = to;
      f_.rubberbanding = 0;
      f_.flicked = 0;
    }
  }
}

void ListScroll::limit_overscroll() {
  // The limit is measured from the end of scrollable content: on content shorter than the
  // control a press would otherwise end its own drag at once, and count as a tap.
  if (f_.mouse_move == 1 && f_.drawy < end() - quotient(extent_, 3)) end_press_();
  if (f_.mouse_move == 1 && f_.drawy > quotient(extent_, 3)) end_press_();
}

}  // namespace ui
