#include "ui/text/ui_textbox.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "platform/render/renderer.h"
#include "platform/scene/scene.h"
#include "ui/core/control_text.h"
#include "ui/core/text_fit.h"
#include "ui/text/text_entry.h"

namespace ui {

void ui_textbox::on_pointer_pressed() {
  if (!responsive()) return;
  ui_defaults::on_pointer_pressed();
  platform::Dialogs* d = dialogs();
  // Without dialogs no reply would ever switch the mouse back on, so nothing is asked.
  if (uiEventObject == noone && !d) return;
  for (ui_defaults* c : all_controls(scene())) dialog_block.block(*c);
  if (uiEventObject == noone) {
    if (uiGetNumber == 1) {
      const double value = platform::parse_dialog_number(uiTextValue).value_or(0);
      uitextboxmsg = d->get_number(uiTextLabel, value);
    } else {
      uitextboxmsg = d->get_string(uiTextLabel, escape_hash(uiTextValue));
    }
  } else {
    notify_kind(*this, uiEventNum);
  }
}

void ui_textbox::on_destroy() {
  dialog_block.release(scene());
  ui_defaults::on_destroy();
}

void ui_textbox::on_dialog(const platform::AsyncEvent& e) {
  // Only what this box blocked: a modal blocker over the screen keeps its own hold.
  dialog_block.release(scene());
  if (take_dialog_reply(e, uitextboxmsg, uiGetNumber == 1, uiTextValue)) {
    modified = 1;
    if (uiTextLimit > 0) uiTextValue = cut_chars(uiTextValue, static_cast<size_t>(uiTextLimit));
    notify_kind(*this, 0);
  }
  uitextboxmsg = -1;
}

void ui_textbox::on_draw() {
  ui_defaults::on_draw();
  if (uiZoomFactor == 0.1 || uiVisible == 0) return;
  platform::Renderer& r = scene().renderer();
  const double w = width(), h = height();

  if (uiTextLimit > 0) uiTextValue = cut_chars(uiTextValue, static_cast<size_t>(uiTextLimit));
  std::vector<std::string> shown = utf8_chars(uiTextValue);
  if (!uiPasswordChar.empty()) shown.assign(std::max<size_t>(shown.size(), 10), uiPasswordChar);

  r.set_font(uiFont);
  r.set_halign(halign_of(uiAlign));
  r.set_valign(platform::VAlign::top);
  r.draw_roundrect_colour(x, y, x + w, y + h, uiRadiusX, uiRadiusY, uiBackColor, uiBackColor,
                          false);
  const double margin =
      std::trunc((h - r.text_height(escape_hash(join_chars(shown))) * uiYscale) / 2);

  // Cut by whole characters, so a "#" never loses half of its "\#".
  shown.resize(fitted_length(shown.size(), 2, [&](size_t k) {
    return r.text_width(escape_hash(join_chars(shown, 0, k)) + "X") * uiXscale <= w;
  }));

  double anchor = x + 5;
  if (uiAlign == 1) anchor = x + w / 2;
  if (uiAlign == 2) anchor = x + w - 5;
  r.draw_text_full(anchor, y + margin, escape_hash(join_chars(shown)), -1, -1, uiXscale, uiYscale,
                   0, uiTextColor, uiTextColor, uiTextColor, uiTextColor, r.alpha());
}

}  // namespace ui
