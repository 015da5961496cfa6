#pragma once
// Small helpers the controls share for laying out their texts.

#include <algorithm>
#include <cmath>
#include <string>

#include "platform/render/text_layout.h"

namespace ui {

// The integer quotient, truncated toward zero.
inline double quotient(double a, double b) { return std::trunc(a / b); }

// uiAlign and uiAlignV: 0 left/top, 1 centre/middle, 2 right/bottom.
inline platform::HAlign halign_of(int align) {
  return align == 1 ? platform::HAlign::center : align == 2 ? platform::HAlign::right : platform::HAlign::left;
}
inline platform::VAlign valign_of(int align) {
  return align == 1 ? platform::VAlign::middle : align == 2 ? platform::VAlign::bottom : platform::VAlign::top;
}

}  // namespace ui
