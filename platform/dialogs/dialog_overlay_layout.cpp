#include "platform/dialogs/dialog_overlay_layout.h"

#include <algorithm>

namespace platform {

std::string literal_text(const std::string& text) {
  std::string out;
  out.reserve(text.size());
  for (const char c : text) {
    if (c == '#') out += '\\';
    if (c == '\n' || c == '\r') {
      out += ' ';
      continue;
    }
    out += c;
  }
  return out;
}

DialogOverlayLayout layout_dialog_overlay(FontMetrics& metrics, const DialogOverlayStyle& style,
                                          const PendingDialog& dialog, double screen_width,
                                          double screen_height) {
  DialogOverlayLayout l;
  const double scale = style.text_scale > 0 ? style.text_scale : 1;
  const double line = metrics.line_height(style.font) * scale;
  const double width = std::min(style.panel_width, screen_width - 2 * 24);
  const double pad = style.padding;
  const double left = (screen_width - width) / 2;

  l.prompt_wrap = (width - 2 * pad) / scale;
  const TextLayout prompt =
      layout_text(metrics, style.font, literal_text(dialog.prompt), -1, l.prompt_wrap);
  const double prompt_h = prompt.height * scale;

  l.has_field = dialog.kind == DialogKind::text || dialog.kind == DialogKind::number;
  const double field_h = line + 28;
  const double button_h = std::max(64.0, line + 32);
  double height = pad + prompt_h + 32 + button_h + pad;
  if (l.has_field) height += 24 + field_h;

  // A little above the middle, where a phone's keyboard leaves it in view.
  const double top = std::max(16.0, (screen_height - height) * 0.4);
  l.panel = Box{left, top, left + width, top + height};
  l.prompt_x = left + width / 2;
  l.prompt_y = top + pad;

  double y = top + pad + prompt_h;
  if (l.has_field) {
    y += 24;
    l.field = Box{left + pad, y, left + width - pad, y + field_h};
    y += field_h;
  }
  y += 32;

  const double gap = 24;
  const double inner = width - 2 * pad;
  const double button_w = (inner - gap) / 2;
  l.has_cancel = dialog.kind != DialogKind::message;
  if (l.has_cancel) {
    // The declining button on the left, the confirming one on the right.
    l.cancel = Box{left + pad, y, left + pad + button_w, y + button_h};
    l.ok = Box{left + width - pad - button_w, y, left + width - pad, y + button_h};
  } else {
    const double x = left + (width - button_w) / 2;
    l.ok = Box{x, y, x + button_w, y + button_h};
  }
  const bool question = dialog.kind == DialogKind::question;
  l.ok_caption = question ? "Yes" : "OK";
  l.cancel_caption = question ? "No" : "Cancel";
  return l;
}

}  // namespace platform
