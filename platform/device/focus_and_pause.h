#pragma once
// Whether the system paused the app (sent it to the background) and whether its window has the
// focus. The event loop, or the headless script's "background" command, reports what happened;
// the app asks once per frame. No SDL here: the event pump belongs to the loop.

namespace platform {

class FocusAndPause {
 public:
  void report_pause();
  void set_window_focus(bool focused);

  // True when a pause was reported since the last call; each report is answered once.
  bool take_pause_report();
  bool has_window_focus() const;

 private:
  bool pause_reported_ = false;
  bool focused_ = true;  // a new window starts with the focus
};

}  // namespace platform
