#pragma once
// What the list controls share: the frames of their images, what counts as a tap, and how a
// label is cut.

#include <cstddef>

namespace ui::list_metrics {

// The toolkit's image: frame 3 is a row's arrow, 4 and 5 point down and up.
inline constexpr int icons = 0;
inline constexpr int row_arrow = 3, arrow_down = 4, arrow_up = 5;
// The check controls' own image.
inline constexpr int box_empty = 1, box_checked = 2;
inline constexpr double box_room = 40;  // the part of the width kept for the box
// A cut label keeps its first three characters.
inline constexpr std::size_t min_kept = 3;
inline constexpr double tap_distance = 15;  // a release closer than this to the press is a tap

}  // namespace ui::list_metrics
