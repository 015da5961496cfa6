#pragma once
// A vertical scrolling list whose rows may differ in height. The program's row renderers
// (picked by number from routines().row_renderers) draw the rows into an off-screen target and
// say how tall each one is; the list copies the visible band of that target to the screen.
// Drag, flick and wheel scroll it, with an elastic return past either end. A tap selects the
// row under the press and notifies the owner uiDelayEvent frames later.

#include <cstdint>
#include <string>
#include <vector>

#include "platform/input/input_state.h"
#include "ui/lists/axis_list.h"
#include "ui/lists/list_scroll.h"

namespace ui {

class ui_listbox_ext : public AxisList<ui_listbox_ext> {
 public:
  using Base = ui_defaults;
  static constexpr std::string_view kind_name = "ui_listbox_ext";

  // The countdown that carries the notification after a tap.
  static constexpr int notify_countdown = 0;

  // --- properties the owner sets ---
  std::vector<std::string> items{""};
  int itemindex = -1;
  int uiCustomDrawScript = -1;  // row renderer number; -1 the built-in text rows
  double maxLineHeight = 128;   // margin drawn above and below the window; >= the tallest row
  int uiDelayEvent = 1;
  int uiHoverSelect = 0;
  int uiDrawHilite = 1;
  int uiDrawLines = 1;
  int uiDrawHeader = 1;
  int uiDrawSquare = 1;
  int uiScrollArrows = 1;
  int uiScrollColor = 4210752;
  int uiMoveToTop = 0;
  int uiCredits = 0;
  std::string uiMemo;
  InstanceId uiComboID = noone;
  int uiButtonList = 0;  // set by screens, not read by this list

  // --- internal state, public for owners and derived lists ---
  double drawy = 0;                 // scroll offset: negative scrolls toward the end
  double bottomline = 0;            // lowest allowed offset
  int noscroll = 0;                 // the content is shorter than the control
  std::vector<double> itemspos{0};  // per row: its bottom in list coordinates, last layout
  double lineheight = 24;
  int CurSurface = -1;  // off-screen target, -1 none
  int mouse_move = 0;
  int tappable = 0;  // the press in progress may still end as a tap
  double mouse_origy = 0;
  double mouse_pressedy = 0;
  int64_t mouse_time = 0;  // microseconds
  double flicked = 0;
  int rubberbanding = 0;
  double bandstep = 0;
  double curArrowPulse = 1;
  double curArrowSpeed = 0.05;

  void on_step() override;
  void on_draw() override;

 protected:
  // The draw's start for a list of text rows, which also measures lineheight; false when the
  // list is hidden.
  bool rows_draw_begins();
  // A built-in text row whose box starts at (left, top): the highlight, text, row arrow and
  // separator.
  void draw_builtin_row(int i, double left, double top, double w);
  void draw_scroll_arrows(double w, double h);

 private:
  friend class AxisList<ui_listbox_ext>;
  ListScroll scroll();
  double along(const platform::InputState& in) const { return in.pointer_y; }
  double pressed_at() const { return mouse_origy; }
  void select_tapped();
  void start_flick(double pointer);
  void hover_select();
  // Lays out and draws every row; returns the content height.
  double draw_rows(double w, double h);
  // Forgets the kept heights unless they were measured for this renderer, width and key.
  void check_measured_rows(int renderer_number, double width);

  // The height each row had when last drawn or measured, with what it was measured for, so
  // that rows above the window are not measured again every frame.
  struct MeasuredRow {
    std::string item;
    int selected = 0;
    double height = -1;  // -1: not measured
  };
  std::vector<MeasuredRow> measured_;
  int measured_renderer_ = -1;
  double measured_width_ = -1;
  double measured_line_height_ = -1;
  std::uint64_t measured_key_ = 0;
};

}  // namespace ui
