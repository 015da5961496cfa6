/*
 * Edits UTF-8 text as a vector of whole characters, so the caret and the view's start are indexes
 * into it and no edit cuts a multi-byte character. Edits and caret moves do not scroll;
 * follow_caret() has to run after them, before the view is drawn or index_at() is asked about a
 * click.
 */
#include "platform/dialogs/dialog_text_field.h"

#include <algorithm>

namespace platform {

std::vector<std::string> split_characters(const std::string& text) {
  std::vector<std::string> out;
  for (size_t i = 0; i < text.size();) {
    size_t len = 1;
    // Bytes of the form 10xxxxxx continue a character: C3 A9 is one character, so len grows to 2.
    while (i + len < text.size() && (static_cast<unsigned char>(text[i + len]) & 0xC0) == 0x80)
      ++len;
    out.push_back(text.substr(i, len));
    i += len;
  }
  return out;
}

void DialogTextField::reset(const std::string& text) {
  chars_ = split_characters(text);
  if (chars_.size() > max_chars_) chars_.resize(max_chars_);
  caret_ = chars_.size();
  all_selected_ = false;
  view_start_ = 0;
}

std::string DialogTextField::text() const {
  std::string out;
  for (const std::string& c : chars_) out += c;
  return out;
}

void DialogTextField::clear_selection() {
  if (!all_selected_) return;
  chars_.clear();
  caret_ = view_start_ = 0;
  all_selected_ = false;
}

void DialogTextField::insert(const std::string& utf8, const Accepts& accepts) {
  std::vector<std::string> in;
  for (std::string& ch : split_characters(utf8))
    if (!accepts || accepts(ch)) in.push_back(std::move(ch));
  // Filtering comes first, so input with nothing acceptable in it leaves a selected text in place.
  if (in.empty()) return;
  clear_selection();
  // Measured after the selection is gone: with a maximum of 10 and 10 selected characters, 10 may
  // go in, not 0.
  const size_t room = max_chars_ > chars_.size() ? max_chars_ - chars_.size() : 0;
  if (in.size() > room) in.resize(room);
  chars_.insert(chars_.begin() + static_cast<std::ptrdiff_t>(caret_), in.begin(), in.end());
  caret_ += in.size();
}

void DialogTextField::erase_before() {
  if (all_selected_) return clear_selection();
  if (caret_ == 0) return;
  chars_.erase(chars_.begin() + static_cast<std::ptrdiff_t>(caret_ - 1));
  --caret_;
}

void DialogTextField::erase_after() {
  if (all_selected_) return clear_selection();
  if (caret_ < chars_.size()) chars_.erase(chars_.begin() + static_cast<std::ptrdiff_t>(caret_));
}

void DialogTextField::left() {
  if (all_selected_) return home();
  if (caret_ > 0) --caret_;
}

void DialogTextField::right() {
  if (all_selected_) return end();
  if (caret_ < chars_.size()) ++caret_;
}

void DialogTextField::home() {
  all_selected_ = false;
  caret_ = 0;
}

void DialogTextField::end() {
  all_selected_ = false;
  caret_ = chars_.size();
}

void DialogTextField::select_all() {
  all_selected_ = !chars_.empty();
  caret_ = chars_.size();
}

void DialogTextField::place_caret(size_t index) {
  all_selected_ = false;
  caret_ = std::min(index, chars_.size());
}

std::string DialogTextField::take_all() {
  std::string whole = text();
  chars_.clear();
  caret_ = view_start_ = 0;
  all_selected_ = false;
  return whole;
}

void DialogTextField::follow_caret(const Width& width, double room) {
  // The caret may have moved left of the view, so the start drops to it first. The loops then
  // scroll right until the caret fits, and back left while the whole tail still fits.
  view_start_ = std::min(view_start_, caret_);
  while (view_start_ < caret_ && width(view_start_, caret_) > room) ++view_start_;
  while (view_start_ > 0 && width(view_start_ - 1, chars_.size()) <= room) --view_start_;
}

size_t DialogTextField::index_at(const Width& width, double x) const {
  for (size_t i = view_start_; i < chars_.size(); ++i) {
    // A character's middle divides its two sides: one drawn from 10 to 20 answers i for x below
    // 15.
    const double before = width(view_start_, i), after = width(view_start_, i + 1);
    if (x < (before + after) / 2) return i;
  }
  return chars_.size();
}

}  // namespace platform
