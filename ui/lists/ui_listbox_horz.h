#pragma once
// A strip of cells, one per item, that scrolls left and right: the extended list box on its
// side. Cells show an optional image and their text, or are drawn (at any width) by one of the
// program's numbered renderers into an off-screen target. A flick can be made to rest on a cell
// boundary, and the first cell right of the window's left edge can be selected automatically.

#include <cstdint>
#include <string>
#include <vector>

#include "platform/input/input_state.h"
#include "ui/lists/axis_list.h"
#include "ui/lists/list_scroll.h"

namespace ui {

class ui_listbox_horz : public AxisList<ui_listbox_horz> {
 public:
  using Base = ui_defaults;
  static constexpr std::string_view kind_name = "ui_listbox_horz";

  // The countdown that carries the notification after a tap.
  static constexpr int notify_countdown = 0;

  // --- properties the owner sets ---
  std::vector<std::string> items{""};
  std::vector<int> sprites{0};  // per item an image number; one naming no image shows none
  int itemindex = -1;
  int uiCustomDrawScript = -1;  // cell renderer number; -1 the built-in cells
  double uiItemWidth = 100;     // W: built-in cell width, the renderer's default, the margin
  double uiLeftMargin = 0;
  int uiSnapLeft = 0;
  int uiAutoSelect = 0;
  int uiSpriteIndex = 0;
  int uiSpriteAlign = 1;     // 0 left, 1 centre, 2 right
  int uiSpriteAlignV = 0;    // 0 top, 1 middle, 2 bottom
  double uiSpriteScale = 1;  // 0 stretches each image over its cell
  int uiDelayEvent = 1;
  int uiDrawHilite = 1;
  int uiDrawLines = 1;
  int uiDrawSquare = 1;
  int uiScrollArrows = 1;
  int uiScrollColor = 4210752;
  int uiMoveToTop = 0;
  int uiCredits = 0;
  std::string uiMemo;
  InstanceId uiComboID = noone;
  double maxLineHeight = 128;  // kept for owners that set it on every list; unused here
  int uiDrawHeader = 1;        // likewise

  // --- internal state, public for owners ---
  double drawy = 0;                 // scroll offset: negative moves the content left
  double bottomline = 0;            // lowest allowed offset
  int noscroll = 0;                 // the content is narrower than the control
  std::vector<double> itemspos{0};  // per item: its right edge in list coordinates, last layout
  int CurSurface = -1;              // off-screen target, -1 none
  int mouse_move = 0;
  int tappable = 0;  // the press in progress may still end as a tap
  double mouse_origx = 0;
  double mouse_pressedx = 0;
  int64_t mouse_time = 0;  // microseconds
  double flicked = 0;
  int rubberbanding = 0;
  double bandstep = 0;
  double curArrowPulse = 1;
  double curArrowSpeed = 0.05;

  // The image of item i if it names one that exists, else -1: what a cell renderer shows.
  int item_image(int i) const;

  void on_create() override;
  void on_step() override;
  void on_draw() override;

 private:
  friend class AxisList<ui_listbox_horz>;
  ListScroll scroll();
  double along(const platform::InputState& in) const { return in.pointer_x; }
  double pressed_at() const { return mouse_origx; }
  void select_tapped();
  // The flick a release starts, aimed at a cell boundary when uiSnapLeft asks for it.
  void start_flick(double pointer);
  void snap_flick();
  void step_flick();
  // W, kept positive: snapping divides by it.
  double cell_width() const;
  // Lays out and draws every cell; returns the content width.
  double draw_cells(double w, double h);
  void draw_builtin_cell(int i, double pos, double h);
  void draw_scroll_arrows(double w, double h);

  // Where the running flick comes to rest, so that it ends there exactly.
  double flick_goal = 0;
};

}  // namespace ui
