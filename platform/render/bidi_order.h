#pragma once
// The direction of each character of a line and the order in which stretches of a line are
// seen, by the Unicode bidirectional algorithm (FriBidi), so that Hebrew and Arabic read right to
// left while the text itself stays in the order it was typed. No other file sees FriBidi.

#include <string>
#include <vector>

namespace platform {

// The embedding level of each character (even: left to right, odd: right to left); the line's
// own direction is that of its first strong character.
std::vector<unsigned char> bidi_levels(const std::u32string& line);

// Stretches of a line in their typed order, each with one level: the order, left to right, in
// which they are seen (indices into `levels`).
std::vector<size_t> visual_order(const std::vector<unsigned char>& levels);

}  // namespace platform
