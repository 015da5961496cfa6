/*
 * Checks two independent states: a pause report that reading clears, and a focus flag that starts
 * true and then follows the last value set.
 */
#include "platform/device/focus_and_pause.h"

#include <gtest/gtest.h>

namespace {

TEST(FocusAndPause, EachPauseReportIsAnsweredOnce) {
  platform::FocusAndPause state;
  EXPECT_FALSE(state.take_pause_report());
  state.report_pause();
  // The report is a flag and not a counter, so two reports before a take are answered by a single
  // true.
  state.report_pause();
  EXPECT_TRUE(state.take_pause_report());
  EXPECT_FALSE(state.take_pause_report());
}

TEST(FocusAndPause, FocusFollowsWhatTheWindowReports) {
  platform::FocusAndPause state;
  EXPECT_TRUE(state.has_window_focus());
  state.set_window_focus(false);
  EXPECT_FALSE(state.has_window_focus());
  EXPECT_FALSE(state.take_pause_report());  // losing focus alone is no pause report
  state.set_window_focus(true);
  EXPECT_TRUE(state.has_window_focus());
}

}  // namespace
