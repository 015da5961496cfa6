#pragma once
// Fitting texts into boxes. Every cut falls between whole UTF-8 characters, and the cut that
// fits is found by halving, so a text of any length costs a few measurements, never one per
// character.

#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace platform {
class Renderer;
}

namespace ui {

// The byte offset where each character of a UTF-8 text starts, then the text's size: the first
// k characters are text.substr(0, starts[k]). A broken byte counts as a character of its own.
std::vector<size_t> character_starts(std::string_view text);

// How many of `count` leading characters a caption keeps when it is cut from the end while the
// kept characters do not fit (`fits(k)` says whether the first k do) and more than `floor`
// remain. Assumes a longer text is never narrower.
size_t fitted_length(size_t count, size_t floor, const std::function<bool(size_t)>& fits);

// The caption cut of the controls: `text` loses characters from its end while its width
// followed by one "X", times `xscale`, exceeds `width` and more than `floor` characters remain.
// Measures in the renderer's current font.
std::string fitted_caption(platform::Renderer& r, const std::string& text, double width,
                           double xscale, size_t floor);

// A text shown whole in a box: markup for the renderer (lines joined by "#", the text's own
// "#" written as "\#") and the scale to draw it at.
struct WholeText {
  std::string markup;
  double scale = 1;
};

// The smallest drawn line height at which a text still reads easily (about 16 px type).
constexpr double legible_line_height = 19;

// Keeps `text` whole inside `width` by `height`: as it stands when it fits; else shrunk, but
// not below `legible_line_height` (the drawn height of a line); else broken over two lines of
// about equal width (after a "-", "." or space near each break when there is one), shrunk as the
// box needs; and so on up to `max_lines`, where the last try is shrunk as far as it must be.
// Measures in the renderer's current font.
WholeText fit_whole(platform::Renderer& r, std::string_view text, double width, double height,
                    double legible_line_height, size_t max_lines = 2);

// `text` wrapped at spaces to `width` in at most `max_lines` lines (a word wider than `width`
// is broken between characters); when text is left over, the last line ends with "…". Returns
// the markup that draws those lines. Measures in the renderer's current font.
std::string clamp_lines(platform::Renderer& r, std::string_view text, double width,
                        size_t max_lines);

}  // namespace ui
