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
constexpr int kFadeFrames = 5;
constexpr int kCaretHalfPeriod = 15;

bool accepts(DialogKind kind, const std::string& ch) {
  if (ch.empty() || static_cast<unsigned char>(ch[0]) < 0x20 || ch == "\x7f") return false;
  if (kind != DialogKind::number) return true;
  return ch.size() == 1 && ((ch[0] >= '0' && ch[0] <= '9') || ch[0] == '.' || ch[0] == '-');
}

bool is_field(const PendingDialog& d) {
  return d.kind == DialogKind::text || d.kind == DialogKind::number;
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
  field_.reset(d ? d->default_text : "");
  age_ = blink_from_ = 0;
  hover_ = pressed_ = Button::none;
}

std::string OverlayDialogs::field_text() const {
  const PendingDialog* d = front();
  return d && d->handle != shown_handle_ ? d->default_text : field_.text();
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
  if (in.pointer_pressed) {
    pressed_ = hover_;
    // A click in the field puts the caret where it landed.
    if (l.has_field && l.field.contains(guard_.pointer_x(), guard_.pointer_y())) {
      const double scale = style.text_scale > 0 ? style.text_scale : 1;
      field_.place_caret(
          field_.index_at(field_width(), (guard_.pointer_x() - l.field.left - 16) / scale));
      blink_from_ = age_;
    }
  }
  if (in.pointer_released) {
    // A click counts where it both began and ended on the same button.
    if (pressed_ != Button::none && pressed_ == hover_) chosen = pressed_;
    pressed_ = Button::none;
  }
  edit(in, d, l, chosen);
  if (chosen != Button::none) press(chosen, d);

  guard_.consume(in);
  sync();
  return true;
}

DialogTextField::Width OverlayDialogs::field_width() const {
  // Unscaled, as the font measures; the characters as the field draws them.
  const std::vector<std::string> chars = split_characters(field_.text());
  return [this, chars](size_t from, size_t to) {
    std::string part;
    for (size_t i = from; i < to && i < chars.size(); ++i) part += chars[i];
    return scene_.renderer().metrics().line_width(style.font, literal_text(part));
  };
}

double OverlayDialogs::field_room(const DialogOverlayLayout& l) const {
  const double scale = style.text_scale > 0 ? style.text_scale : 1;
  return (l.field.right - l.field.left - 36) / scale;
}

void OverlayDialogs::edit(const InputState& in, const PendingDialog& d,
                          const DialogOverlayLayout& l, Button& chosen) {
  for (const KeyEvent& e : in.key_events) {
    if (chosen != Button::none) break;
    if (e.key == key_enter)
      chosen = Button::ok;
    else if (e.key == key_escape)
      chosen = Button::cancel;
    else if (is_field(d))
      apply_key(e, d);
  }
  if (chosen != Button::none || !is_field(d)) return;
  field_.follow_caret(field_width(), field_room(l));
}

void OverlayDialogs::apply_key(const KeyEvent& e, const PendingDialog& d) {
  const auto accepted = [&d](const std::string& ch) { return accepts(d.kind, ch); };
  if (e.key < 0) {
    field_.insert(e.text, accepted);
  } else if ((e.ctrl && e.key == 'v') || (e.shift && e.key == key_insert)) {
    // A pasted line break or tab is left out with the other control characters.
    field_.insert(clipboard_->get_text(), accepted);
  } else if (e.ctrl && (e.key == 'c' || e.key == 'x')) {
    const std::string whole = e.key == 'x' ? field_.take_all() : field_.text();
    if (!whole.empty()) clipboard_->set_text(whole);
  } else if (e.ctrl && e.key == 'a') {
    field_.select_all();
  } else {
    switch (e.key) {
      case key_backspace:
        field_.erase_before();
        break;
      case key_delete:
        field_.erase_after();
        break;
      case key_left:
        field_.left();
        break;
      case key_right:
        field_.right();
        break;
      case key_home:
        field_.home();
        break;
      case key_end:
        field_.end();
        break;
      default:
        return;
    }
  }
  blink_from_ = age_;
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
        answer_text(field_.text());
      break;
  }
}

void OverlayDialogs::step() {
  sync();
  const PendingDialog* d = front();
  if (!d) return;
  ++age_;
  // A long default text opens with its end, where the caret is, in view.
  if (is_field(*d)) field_.follow_caret(field_width(), field_room(layout(*d)));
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
    // The characters from the view's start that fit, the caret among them.
    const std::vector<std::string> chars = split_characters(field_text());
    const size_t from = synced ? std::min(field_.view_start(), chars.size()) : 0;
    const size_t caret = synced ? std::clamp(field_.caret(), from, chars.size()) : chars.size();
    const double room = (f.right - f.left - 36) / scale;
    const auto width = [&](size_t a, size_t b) {
      std::string part;
      for (size_t i = a; i < b; ++i) part += chars[i];
      return r.metrics().line_width(style.font, literal_text(part));
    };
    size_t to = chars.size();
    while (to > from && width(from, to) > room) --to;
    std::string shown;
    for (size_t i = from; i < to; ++i) shown += chars[i];
    const double mid = (f.top + f.bottom) / 2;
    const double half = r.metrics().line_height(style.font) * scale / 2;
    if (synced && field_.all_selected()) {
      r.set_colour(kAccent);
      r.set_alpha(0.35 * fade);
      r.draw_rectangle(f.left + 14, mid - half, f.left + 18 + width(from, to) * scale, mid + half,
                       false);
      r.set_alpha(fade);
    }
    r.set_halign(HAlign::left);
    r.set_valign(VAlign::middle);
    r.draw_text_full(f.left + 16, mid, literal_text(shown), -1, -1, scale, scale, 0, kWhite, kWhite,
                     kWhite, kWhite, fade);
    if (((age_ - blink_from_) / kCaretHalfPeriod) % 2 == 0) {
      const double cx = f.left + 17 + width(from, caret) * scale;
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
