#pragma once
// The numbered routines of the program that controls call by number: row renderers (a list's
// uiCustomDrawScript), click-sound routines (uiClickSound with uiCallBackSound set) and
// background routines (uiCustomDrawBack). The
// program registers them at start; a number with no routine does nothing.

#include <cstdint>
#include <functional>
#include <map>
#include <string>

namespace ui {

class ui_defaults;

// One row to draw: the list, the row index, its top-left corner on the list's drawing surface,
// the default line height, the usable width, the row's item, whether it is selected and (for
// the cells of a horizontal list) the item's image, -1 for none.
struct RowDraw {
  ui_defaults* list = nullptr;
  int row = 0;
  double x = 0, y = 0;
  double line_height = 0;
  double width = 0;
  std::string item;
  int selected = 0;
  int image = -1;
};

// Draws one row and returns its height; 0 hides the row.
using RowRenderer = std::function<double(const RowDraw&)>;
// What a row renderer's heights depend on besides each row's item and selection and the list's
// width (a filter, a row hidden by the program): a list keeps the heights of the rows above its
// window between frames and measures them all again when this value changes.
using RowHeightKey = std::function<std::uint64_t(const ui_defaults& list)>;
using SoundRoutine = std::function<void(int soundindex)>;
// Draws a background in place of a bubble's or a dialog's own (uiCustomDrawBack): the corners
// of the area and the control's two back colours.
using BackgroundRoutine =
    std::function<void(double x1, double y1, double x2, double y2, int colour1, int colour2)>;

struct RoutineTable {
  std::map<int, RowRenderer> row_renderers;
  std::map<int, RowHeightKey> row_height_keys;  // by the same numbers as the row renderers
  std::map<int, SoundRoutine> sound_routines;
  std::map<int, BackgroundRoutine> background_routines;
};

// The background routine uiCustomDrawBack names, or null for none (-4, or no such routine).
const BackgroundRoutine* background_routine(int number);

RoutineTable& routines();

}  // namespace ui
