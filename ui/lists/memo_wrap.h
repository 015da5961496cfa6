#pragma once
// Word wrapping of a memo text into list rows, shared by the list controls. A line feed or an
// unescaped "#" ends a row, "\#" stays in its word, carriage returns are dropped, and every word
// keeps the space that follows it.

#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace ui {

// `width` measures a text; a row grows while its width plus " " + the next word stays below
// `limit`.
std::vector<std::string> memo_wrap(std::string_view text, double limit,
                                   const std::function<double(std::string_view)>& width);

}  // namespace ui
