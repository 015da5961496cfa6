#include "ui/text/ui_label.h"

#include <algorithm>
#include <cmath>

#include "platform/render/renderer.h"
#include "platform/scene/scene.h"
#include "ui/core/control_text.h"

namespace ui {

namespace {

bool is_separator(char c) { return c == ' ' || c == '\r' || c == '\n' || c == '#'; }

}  // namespace

void ui_label::on_create() {
  ui_defaults::on_create();
  uiDrawBackColor = 0;
  canfocus = 0;
}

void ui_label::on_user(int n, InstanceId other) {
  if (n == 1) {
    layout();
    return;
  }
  ui_defaults::on_user(n, other);
}

void ui_label::layout() {
  platform::Renderer& r = scene().renderer();
  r.set_font(uiFont);
  const double w = width();
  const std::string& text = uiTextValue;
  const size_t len = text.size();

  items.clear();
  std::string line, word;
  size_t p = 0;
  // The scan never starts on the last character, so that a trailing break adds no line; a
  // text of a single character is still laid out, or it would show nothing at all.
  while (p + 1 < len || (len == 1 && p == 0)) {
    char c = text[p];
    bool line_break = false;
    for (;;) {
      if (!is_separator(c)) word += c;
      if (++p >= len) break;
      const char previous = c;
      c = text[p];
      if (c == '\n') {
        line_break = true;
        break;
      }
      if (c == '#') {
        if (previous != '\\') {
          line_break = true;
          break;
        }
        word += '#';  // "\#" stays in the line for the drawer to show as "#"
        continue;
      }
      if (c == ' ') break;
    }
    word += ' ';
    if ((r.text_width(line) + r.text_width(" " + word)) * uiXscale < w - 3) {
      line += word;
    } else {
      items.push_back(line);
      line = word;
    }
    if (line_break) {
      items.push_back(line);
      line.clear();
    }
    word.clear();
  }
  if (!line.empty()) items.push_back(line);

  numitems = static_cast<int>(items.size());
  multLines = numitems > 1 ? 1 : 0;
  const double lh = r.text_height("XgpT") * uiYscale;
  uiCurHeight = numitems * (lh + uiLineSpacing) + 5;
}

const std::string& ui_label::line(int i) const {
  // A one-line label shows its text as it stands, without the layout's trailing space.
  if (i == 0 && multLines == 0) return uiTextValue;
  return items[static_cast<size_t>(i)];
}

void ui_label::draw_line(int i, const Pen& pen, double dx, double dy, int colour) {
  platform::Renderer& r = scene().renderer();
  r.draw_text_full(pen.x + dx, pen.top + i * pen.step + dy, line(i), -1, -1, pen.xscale, pen.yscale,
                   pen.angle, colour, colour, colour, colour, r.alpha());
}

void ui_label::on_draw() {
  ui_defaults::on_draw();
  if (uiZoomFactor == 0.1 || uiVisible == 0) return;

  double xs = uiXscale + uiAniPulse, ys = uiYscale + uiAniPulse;
  if (uiAniPulse != 0 && uiPulseJello == 1) {
    xs = uiXscale + std::fabs(uiAniPulse);
    ys = uiYscale - std::fabs(uiAniPulse);
  }
  const double angle = uiAngle + uiAniWobble;

  platform::Renderer& r = scene().renderer();
  r.set_font(uiFont);
  r.set_halign(halign_of(uiAlign));
  r.set_valign(valign_of(uiAlignV));

  const double w = width(), h = height();
  if (uiTextValue != lasttext) {
    lasttext = uiTextValue;
    if (r.text_width(uiTextValue + "X") > w) {
      layout();
    } else {
      items = {uiTextValue};
      numitems = 1;
      multLines = 0;
    }
  }

  const double lh = r.text_height("XgpT") * ys;
  uiCurHeight = numitems * (lh + uiLineSpacing);

  if (uiDrawBackColor == 1)
    r.draw_roundrect_colour(x, y, x + w, y + h, uiRadiusX, uiRadiusY, uiBackColor, uiBackColor,
                            false);

  // uiCurHeight already holds the y scale; the margin scales the block by it once more.
  const double m =
      (uiCenterWrap == 1 || numitems == 1) ? std::trunc((h - uiCurHeight * ys) / 2) : 0;
  Pen pen{x + 5, y + m, lh + uiLineSpacing, xs, ys, angle};
  if (uiAlign == 1) pen.x = x + std::trunc(w / 2);
  if (uiAlign == 2) pen.x = x + w - 8;

  const int lines = std::min(numitems, static_cast<int>(items.size()));
  for (int ring = 1; ring <= uiDrawOutlines; ++ring) {
    const double d = ring;
    const double offsets[8][2] = {{0, -d}, {0, d},   {d, 0},  {-d, 0},
                                  {d, d},  {-d, -d}, {d, -d}, {-d, d}};
    for (int i = 0; i < lines; ++i)
      for (const auto& o : offsets) draw_line(i, pen, o[0], o[1], uiBackColor2);
  }
  for (int s = 1; s <= uiDrawShadows; ++s)
    for (int i = 0; i < lines; ++i) draw_line(i, pen, s, s, uiBackColor2);
  for (int i = 0; i < lines; ++i) draw_line(i, pen, 0, 0, uiTextColor);
}

}  // namespace ui
