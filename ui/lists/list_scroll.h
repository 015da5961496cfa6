#pragma once
// The scrolling that the vertical and the horizontal lists share: the drag, the wheel, the start
// of a flick, the credits roll, the elastic return and the overscroll limit, along one axis. The
// state stays where it is, in the list's own properties; a list makes a ListScroll over them
// for each handler. The flick's course differs between the kinds and stays with each.

#include <cstdint>
#include <functional>

namespace ui {

class ListScroll {
 public:
  // The list's offset along the axis (`drawy`, also for the horizontal list), its lowest
  // allowed offset, and the press and flick fields.
  struct Fields {
    double& drawy;
    double& bottomline;
    int& noscroll;
    int& mouse_move;
    int& tappable;
    double& mouse_orig;     // the pointer along the axis at the press
    double& mouse_pressed;  // ... at the last drag step
    int64_t& mouse_time;
    double& flicked;
    int& rubberbanding;
    double& bandstep;
  };

  // `extent` is the control's size along the axis; `end_press` ends the press in progress
  // without a tap (the list's release handling, sent as an event).
  ListScroll(Fields fields, double extent, std::function<void()> end_press)
      : f_(fields), extent_(extent), end_press_(std::move(end_press)) {}

  // The lowest offset the elastic return brings the content back to.
  double end() const;
  bool moving_by_itself() const;

  void press(double pointer, int64_t now_micros);
  void hold(double pointer);
  // One wheel turn; `toward_end` moves the content toward its end (down, or to the left).
  void wheel(bool toward_end);
  // What a release that was no tap does to the flick: `spread` weighs the distance travelled.
  void start_flick(double pointer, int64_t now_micros, double spread);
  // True when the roll wrapped round to the start, which ends the step.
  bool roll_credits();
  void elastic_return();
  void limit_overscroll();

 private:
  Fields f_;
  double extent_;
  std::function<void()> end_press_;
};

}  // namespace ui
