#include "platform/dialogs/overlay_dialogs.h"

#include <algorithm>

#include "platform/device/colour.h"
#include "platform/render/renderer.h"

namespace platform {

namespace {

constexpr int kWhite = 16777215;
constexpr int kAccent = 4235519;  // #FFA040
constexpr int kPanelCentre = 0x333333, kPanelEdge = 0x262626, kPanelRim = 0x4A4A4A;
constexpr int kFieldFill = 0x161616;
constexpr int kDarkCaption = 0x1A1A1A;
constexpr int kSecondaryFill = 0x3C3C3C, kSecondaryRim = 0x6A6A6A;
constexpr size_t kMaxFieldChars = 256;
constexpr int kFadeFrames = 5;
constexpr int kCaretHalfPeriod = 15;

size_t code_points(const std::string& s) {
  size_t n = 0;
  for (const unsigned char c : s)
    if ((c & 0xC0) != 0x80) ++n;
  return n;
}

void drop_last_code_point(std::string& s) {
  while (!s.empty()) {
    const unsigned char c = static_cast<unsigned char>(s.back());
    s.pop_back();
    if ((c & 0xC0) != 0x80) break;
  }
}

void drop_first_code_point(std::string& s) {
  size_t i = 1;
  while (i < s.size() && (static_cast<unsigned char>(s[i]) & 0xC0) == 0x80) ++i;
  s.erase(0, i);
}

bool accepts(DialogKind kind, const std::string& ch) {
  if (ch.empty() || static_cast<unsigned char>(ch[0]) < 0x20 || ch == "\x7f") return false;
  if (kind != DialogKind::number) return true;
  return ch.size() == 1 && ((ch[0] >= '0' && ch[0] <= '9') || ch[0] == '.' || ch[0] == '-');
}

// Splits typed UTF-8 text into whole characters.
template <class F>
void each_char(const std::string& text, F&& f) {
  for (size_t i = 0; i < text.size();) {
    size_t len = 1;
    while (i + len < text.size() && (static_cast<unsigned char>(text[i + len]) & 0xC0) == 0x80)
      ++len;
    f(text.substr(i, len));
    i += len;
  }
}

}  // namespace

OverlayDialogs::OverlayDialogs(Scene& scene) : Dialogs(scene), scene_(scene) {
  scene_.add_layer(this, LayerPlace::top);
}

OverlayDialogs::~OverlayDialogs() {
  if (on_scene_) scene_.remove_layer(this);
}

void OverlayDialogs::sync() {
  const PendingDialog* d = front();
  const int handle = d ? d->handle : 0;
  if (handle == shown_handle_) return;
  shown_handle_ = handle;
  field_ = d ? d->default_text : "";
  age_ = 0;
  hover_ = pressed_ = Button::none;
}

const std::string& OverlayDialogs::field_text() const {
  const PendingDialog* d = front();
  return d && d->handle != shown_handle_ ? d->default_text : field_;
}

bool OverlayDialogs::wants_text_input() const {
  const PendingDialog* d = front();
  return d && (d->kind == DialogKind::text || d->kind == DialogKind::number);
}

DialogOverlayLayout OverlayDialogs::layout(const PendingDialog& d) const {
  return layout_dialog_overlay(scene_.renderer().metrics(), style, d, scene_.width(),
                               scene_.height());
}

OverlayDialogs::Button OverlayDialogs::button_at(const DialogOverlayLayout& l, double x,
                                                 double y) const {
  if (l.ok.contains(x, y)) return Button::ok;
  if (l.has_cancel && l.cancel.contains(x, y)) return Button::cancel;
  return Button::none;
}

bool OverlayDialogs::ok_enabled(const PendingDialog& d) const {
  return d.kind != DialogKind::number || parse_dialog_number(field_text()).has_value();
}

bool OverlayDialogs::handle_input(InputState& in) {
  guard_.observe(in);
  sync();
  const PendingDialog* shown = front();
  if (!shown) {
    guard_.pass(in);
    return false;
  }
  const PendingDialog d = *shown;  // the answer below removes it from the list
  const DialogOverlayLayout l = layout(d);

  hover_ = button_at(l, guard_.pointer_x(), guard_.pointer_y());
  Button chosen = Button::none;
  if (in.pointer_pressed) pressed_ = hover_;
  if (in.pointer_released) {
    // A click counts where it both began and ended on the same button.
    if (pressed_ != Button::none && pressed_ == hover_) chosen = pressed_;
    pressed_ = Button::none;
  }
  edit(in, d);
  if (in.keys_pressed.count(key_enter)) chosen = Button::ok;
  if (in.keys_pressed.count(key_escape)) chosen = Button::cancel;
  if (chosen != Button::none) press(chosen, d);

  guard_.consume(in);
  sync();
  return true;
}

void OverlayDialogs::edit(const InputState& in, const PendingDialog& d) {
  if (d.kind != DialogKind::text && d.kind != DialogKind::number) return;
  if (in.keys_pressed.count(key_backspace)) drop_last_code_point(field_);
  each_char(in.chars_this_frame, [&](const std::string& ch) {
    if (accepts(d.kind, ch) && code_points(field_) < kMaxFieldChars) field_ += ch;
  });
}

void OverlayDialogs::press(Button b, const PendingDialog& d) {
  switch (d.kind) {
    case DialogKind::message:
      dismiss_message();  // OK, Enter and Escape all close a message box
      break;
    case DialogKind::question:
      if (b == Button::ok)
        answer_yes();
      else
        answer_no();
      break;
    case DialogKind::text:
    case DialogKind::number:
      if (b == Button::cancel)
        cancel();
      else if (ok_enabled(d))
        answer_text(field_);
      break;
  }
}

void OverlayDialogs::step() {
  sync();
  if (front()) ++age_;
}

void OverlayDialogs::draw(Renderer& r) {
  const PendingDialog* d = front();
  if (!d) return;
  const DialogOverlayLayout l = layout(*d);
  const bool synced = d->handle == shown_handle_;
  const double fade = synced ? std::min(1.0, (age_ + 1.0) / kFadeFrames) : 1.0 / kFadeFrames;
  const double scale = style.text_scale > 0 ? style.text_scale : 1;

  const double saved_alpha = r.alpha();
  const int saved_colour = r.colour(), saved_font = r.font();
  const HAlign saved_halign = r.halign();
  const VAlign saved_valign = r.valign();
  const BlendMode saved_blend = r.blend();
  r.set_blend(BlendMode::normal);
  r.set_font(style.font);

  // The veil, the panel's shadow, the panel.
  r.set_colour(0);
  r.set_alpha(0.65 * fade);
  r.draw_rectangle(0, 0, scene_.width(), scene_.height(), false);
  const Box& p = l.panel;
  r.set_alpha(0.5 * fade);
  r.draw_roundrect(p.left + 6, p.top + 6, p.right + 6, p.bottom + 6, style.radius, style.radius,
                   false);
  r.set_alpha(fade);
  r.draw_roundrect_colour(p.left, p.top, p.right, p.bottom, style.radius, style.radius,
                          kPanelCentre, kPanelEdge, false);
  r.set_colour(kPanelRim);
  r.draw_roundrect(p.left, p.top, p.right, p.bottom, style.radius, style.radius, true);

  r.set_halign(HAlign::center);
  r.set_valign(VAlign::top);
  r.draw_text_full(l.prompt_x, l.prompt_y, literal_text(d->prompt), -1, l.prompt_wrap, scale, scale,
                   0, kWhite, kWhite, kWhite, kWhite, fade);

  if (l.has_field) {
    const Box& f = l.field;
    const double fr = 24;
    r.set_colour(kFieldFill);
    r.draw_roundrect(f.left, f.top, f.right, f.bottom, fr, fr, false);
    r.set_colour(kAccent);
    r.draw_roundrect(f.left, f.top, f.right, f.bottom, fr, fr, true);
    // The end of a long text stays in view, where the caret is.
    std::string shown = field_text();
    const double room = f.right - f.left - 36;
    while (!shown.empty() && r.metrics().line_width(style.font, shown) * scale > room)
      drop_first_code_point(shown);
    const double mid = (f.top + f.bottom) / 2;
    r.set_halign(HAlign::left);
    r.set_valign(VAlign::middle);
    r.draw_text_full(f.left + 16, mid, literal_text(shown), -1, -1, scale, scale, 0, kWhite, kWhite,
                     kWhite, kWhite, fade);
    if ((age_ / kCaretHalfPeriod) % 2 == 0) {
      const double cx = f.left + 18 + r.metrics().line_width(style.font, shown) * scale;
      const double half = r.metrics().line_height(style.font) * scale / 2;
      r.set_colour(kAccent);
      r.draw_line(cx, mid - half, cx, mid + half, 2);
    }
  }

  draw_button(r, l.ok, l.ok_caption, true, ok_enabled(*d), Button::ok, fade);
  if (l.has_cancel) draw_button(r, l.cancel, l.cancel_caption, false, true, Button::cancel, fade);

  r.set_blend(saved_blend);
  r.set_halign(saved_halign);
  r.set_valign(saved_valign);
  r.set_font(saved_font);
  r.set_colour(saved_colour);
  r.set_alpha(saved_alpha);
}

void OverlayDialogs::draw_button(Renderer& r, const Box& b, const std::string& caption,
                                 bool primary, bool enabled, Button which, double fade) const {
  const bool hovered = enabled && hover_ == which;
  const bool held = hovered && pressed_ == which && guard_.pointer_down();
  int fill = primary ? kAccent : kSecondaryFill;
  if (held)
    fill = merge_colour(fill, 0, 0.2);
  else if (hovered)
    fill = merge_colour(fill, kWhite, 0.15);
  const double alpha = fade * (enabled ? 1 : 0.4);
  const double radius = b.bottom - b.top;  // a pill
  r.set_alpha(alpha);
  r.set_colour(fill);
  r.draw_roundrect(b.left, b.top, b.right, b.bottom, radius, radius, false);
  if (!primary) {
    r.set_colour(kSecondaryRim);
    r.draw_roundrect(b.left, b.top, b.right, b.bottom, radius, radius, true);
  }
  const int text = primary ? kDarkCaption : kWhite;
  const double scale = style.text_scale > 0 ? style.text_scale : 1;
  r.set_halign(HAlign::center);
  r.set_valign(VAlign::middle);
  r.draw_text_full((b.left + b.right) / 2, (b.top + b.bottom) / 2, literal_text(caption), -1, -1,
                   scale, scale, 0, text, text, text, text, alpha);
}

}  // namespace platform
