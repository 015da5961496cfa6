#pragma once
// The text of a dialog's entry field as the player edits it: whole characters, a caret between
// them, the whole text selected or nothing, and which characters are scrolled out on the left.

#include <cstddef>
#include <functional>
#include <string>
#include <vector>

namespace platform {

class DialogTextField {
 public:
  // Which characters may go in (one whole character at a time).
  using Accepts = std::function<bool(const std::string& ch)>;
  // The width of characters [from, to) as drawn.
  using Width = std::function<double(size_t from, size_t to)>;

  explicit DialogTextField(size_t max_chars) : max_chars_(max_chars) {}

  // A new text, the caret at its end, nothing selected, the view at its start.
  void reset(const std::string& text);
  std::string text() const;
  size_t caret() const { return caret_; }
  bool all_selected() const { return all_selected_; }
  size_t view_start() const { return view_start_; }

  // Typed or pasted text goes in at the caret, or in place of the selected text. Characters
  // it does not accept are left out; past the most characters the rest is dropped.
  void insert(const std::string& utf8, const Accepts& accepts);
  void erase_before();  // Backspace
  void erase_after();   // Delete
  void left();
  void right();
  void home();
  void end();
  void select_all();
  // The caret before character `index` (clamped to the text).
  void place_caret(size_t index);
  // The whole text, which leaves the field empty (cut).
  std::string take_all();

  // Scrolls so that the caret stays in `room`, and no room is left empty after the text while
  // characters are scrolled out.
  void follow_caret(const Width& width, double room);
  // The caret position nearest to `x`, measured from the view's left edge.
  size_t index_at(const Width& width, double x) const;

 private:
  void clear_selection();
  std::vector<std::string> chars_;
  size_t caret_ = 0;
  bool all_selected_ = false;
  size_t view_start_ = 0;
  size_t max_chars_;
};

// Splits UTF-8 text into whole characters.
std::vector<std::string> split_characters(const std::string& text);

}  // namespace platform
