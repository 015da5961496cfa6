#include "ui/lists/memo_wrap.h"

namespace ui {

std::vector<std::string> memo_wrap(std::string_view text, double limit,
                                   const std::function<double(std::string_view)>& width) {
  std::vector<std::string> rows;
  std::string line, word;
  const size_t n = text.size();
  // Positions count from 1; the character at p is the next one to look at.
  const auto at = [&](size_t p) { return p >= 1 && p <= n ? text[p - 1] : '\0'; };
  size_t p = 1;
  // A text of one character would otherwise never enter the loop and vanish.
  while (p < n || (n == 1 && p == 1)) {
    bool row_break = false;
    char c = at(p);
    for (;;) {
      if (c != ' ' && c != '\r' && c != '\n' && c != '#') word += c;
      if (++p > n) break;
      const char previous = c;
      c = at(p);
      if (c == '\n') {
        row_break = true;
        break;
      }
      if (c == '#') {
        if (previous != '\\') {
          row_break = true;
          break;
        }
        word += '#';  // after its backslash: the drawn text shows a plain "#"
      }
      if (c == ' ') break;
    }
    word += ' ';
    if (width(line) + width(" " + word) < limit) {
      line += word;
    } else {
      rows.push_back(line);
      line = word;
    }
    if (row_break) {
      rows.push_back(line);
      line.clear();
    }
    word.clear();
  }
  if (!line.empty()) rows.push_back(line);
  return rows;
}

}  // namespace ui
