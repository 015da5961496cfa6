/*
 * Turns marked-up text into measured lines and reads UTF-8 one character at a time. layout_text
 * first splits the text at its explicit breaks, then wraps each paragraph on its own with widths
 * from the metrics it is given, and takes the overall size from the finished lines. The functions
 * here keep nothing between calls.
 */
#include "platform/render/text_layout.h"

#include <algorithm>

namespace platform {

// UTF-8 continuation bytes have the form 10xxxxxx, so counting the other bytes counts characters:
// "é" is two bytes but adds one advance.
double FixedWidthMetrics::line_width(int, std::string_view line) {
  size_t code_points = 0;
  for (unsigned char c : line)
    if ((c & 0xC0) != 0x80) ++code_points;
  return static_cast<double>(code_points) * advance_;
}

// The result has at least one line, even for empty text, and two breaks in a row keep the empty
// line between them: "a##b" gives "a", "", "b". A backslash before anything but "#" is kept as it
// is. Carriage returns are dropped, so "\r\n" makes one break.
std::vector<std::string> split_markup(std::string_view text) {
  std::vector<std::string> lines(1);
  for (size_t i = 0; i < text.size(); ++i) {
    if (text[i] == '\\' && i + 1 < text.size() && text[i + 1] == '#') {
      lines.back() += '#';
      ++i;
    } else if (text[i] == '#' || text[i] == '\n') {
      lines.emplace_back();
    } else if (text[i] != '\r') {
      lines.back() += text[i];
    }
  }
  return lines;
}

// Needs `i` below text.size(). A failed read leaves `i` just one byte further, so the bytes after
// a bad one are examined afresh.
char32_t next_code_point(std::string_view text, size_t& i) {
  const unsigned char c = static_cast<unsigned char>(text[i++]);
  if (c < 0x80) return c;
  size_t len = 0;
  char32_t cp = 0;
  // C0 and C1 could only begin overlong two-byte forms, so the range starts at C2 and the later
  // overlong test needs no case for length 2.
  if (c >= 0xC2 && c <= 0xDF)
    len = 2, cp = c & 0x1F;
  else if (c >= 0xE0 && c <= 0xEF)
    len = 3, cp = c & 0x0F;
  else if (c >= 0xF0 && c <= 0xF4)
    len = 4, cp = c & 0x07;
  if (len == 0 || i + len - 1 > text.size()) return U'\uFFFD';
  for (size_t j = 0; j + 1 < len; ++j) {
    const unsigned char b = static_cast<unsigned char>(text[i + j]);
    if ((b & 0xC0) != 0x80) return U'\uFFFD';
    cp = (cp << 6) | (b & 0x3F);
  }
  // Overlong forms, surrogates and values past U+10FFFF are no characters either.
  const bool overlong = (len == 3 && cp < 0x800) || (len == 4 && cp < 0x10000);
  if (overlong || (cp >= 0xD800 && cp <= 0xDFFF) || cp > 0x10FFFF) return U'\uFFFD';
  // Only a full, valid sequence gets here. E2 82 AC starts with 2, becomes 0x82, then 0x20AC, and
  // `i` skips the two continuation bytes.
  i += len - 1;
  return cp;
}

// A backslash already before a "#" survives: split_markup keeps the first backslash and reads only
// the second as the escape.
std::string escape_markup(std::string_view text) {
  std::string out;
  out.reserve(text.size());
  for (const char c : text) {
    if (c == '#') out += '\\';
    out += c;
  }
  return out;
}

namespace {

// Breaks one paragraph at spaces so that each line fits `width`; a word longer than the width
// stands on a line of its own.
void wrap_paragraph(FontMetrics& m, int font, const std::string& para, double width,
                    std::vector<TextLine>& out) {
  // A negative width turns wrapping off; a width of 0 does not.
  if (width < 0 || m.line_width(font, para) <= width) {
    out.push_back({para, m.line_width(font, para)});
    return;
  }
  std::string line;
  size_t i = 0;
  // The bound is inclusive so that a trailing space yields a last empty word and is kept on its
  // line.
  while (i <= para.size()) {
    size_t end = para.find(' ', i);
    if (end == std::string::npos) end = para.size();
    const std::string word = para.substr(i, end - i);
    const std::string candidate = line.empty() ? word : line + " " + word;
    // The test for an empty line lets an overlong word through. At 10 per character and width 50,
    // "aaa bb cccccc" becomes "aaa", "bb" and "cccccc", the last 60 wide.
    if (!line.empty() && m.line_width(font, candidate) > width) {
      out.push_back({line, m.line_width(font, line)});
      line = word;
    } else {
      line = candidate;
    }
    i = end + 1;
  }
  out.push_back({line, m.line_width(font, line)});
}

}  // namespace

TextLayout layout_text(FontMetrics& metrics, int font, std::string_view text, double separation,
                       double wrap_width) {
  TextLayout layout;
  layout.line_height = metrics.line_height(font);
  layout.separation = separation < 0 ? layout.line_height : separation;
  for (const std::string& para : split_markup(text))
    wrap_paragraph(metrics, font, para, wrap_width, layout.lines);
  for (const TextLine& l : layout.lines) layout.width = std::max(layout.width, l.width);
  layout.height = static_cast<double>(layout.lines.size() - 1) * layout.separation + layout.line_height;
  return layout;
}

}  // namespace platform
