#pragma once
// How a page puts a control on show: the control in its box, reporting to the desk under a
// name, with a one-line caption just above it that names its kind.

#include <string>

#include "gallery/page_layout.h"
#include "platform/scene/scene.h"
#include "ui/core/ui_defaults.h"

namespace ui {
class ui_label;
}

namespace gallery {

// A caption: one line of small silver text whose box starts at (x, y), ended with "…" when it
// is longer than the box.
ui::ui_label* caption(platform::Scene& s, double x, double y, double w, const std::string& text);

// `text` cut to one line of `width` in `font`, ending in "…" when it had to be cut: the way the
// app fits a title, for exhibits whose texts run longer than their boxes. It keeps room for the
// one "X" that the controls' own cut allows for, so they show it whole.
std::string fitted_with_ellipsis(platform::Scene& s, int font, const std::string& text,
                                 double width);

// Sizes the control to w by h at once (so its box is right before the first frame) and makes it
// report to the desk, with the click sound, under `name`. Buttons, sliders, combo boxes and the
// keyboard take the app's dark look: slate faces, white text, the orange accent when pressed.
void dress(ui::ui_defaults& c, double w, double h, const std::string& name);

// A control of kind T with its box at (x, y), w by h, and its caption above the box. A caption
// may reach into the gap that follows its control.
template <class T>
T* exhibit(platform::Scene& s, double x, double y, double w, double h, const std::string& name,
           const std::string& caption_text, double depth = 0) {
  T* c = s.create<T>(x, y, depth);
  if (!c) return nullptr;
  dress(*c, w, h, name);
  if (!caption_text.empty()) caption(s, x, y - kCaptionHeight, w + kGap, caption_text);
  return c;
}

}  // namespace gallery
