#include "platform/device/focus_and_pause.h"

namespace platform {

void FocusAndPause::report_pause() { pause_reported_ = true; }

void FocusAndPause::set_window_focus(bool focused) { focused_ = focused; }

bool FocusAndPause::take_pause_report() {
  const bool reported = pause_reported_;
  pause_reported_ = false;
  return reported;
}

bool FocusAndPause::has_window_focus() const { return focused_; }

}  // namespace platform
