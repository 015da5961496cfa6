#pragma once
// Splitting text into drawn lines: "#" is a line break, "\#" a literal "#", and lines wrap
// at word boundaries when a wrap width is given. Line height is measured on "XgpT".

#include <string>
#include <string_view>
#include <vector>

namespace platform {

enum class HAlign { left, center, right };
enum class VAlign { top, middle, bottom };

// Measures single lines of plain text in a font.
class FontMetrics {
 public:
  virtual ~FontMetrics() = default;
  virtual double line_width(int font, std::string_view line) = 0;
  virtual double line_height(int font) = 0;  // the height of "XgpT"
};

// A fixed-width font for tests: every character (UTF-8 code point) is `advance` wide.
class FixedWidthMetrics : public FontMetrics {
 public:
  explicit FixedWidthMetrics(double advance = 10, double height = 20) : advance_(advance), height_(height) {}
  double line_width(int, std::string_view line) override;
  double line_height(int) override { return height_; }

 private:
  double advance_, height_;
};

struct TextLine {
  std::string text;
  double width = 0;
  bool operator==(const TextLine&) const = default;
};

struct TextLayout {
  std::vector<TextLine> lines;
  double separation = 0;  // distance between line tops
  double line_height = 0;
  double width = 0;   // of the widest line
  double height = 0;  // (lines - 1) * separation + line height
  bool operator==(const TextLayout&) const = default;
};

// The character that starts at byte `i` of a UTF-8 text, moving `i` past it. A byte that starts
// no well-formed character is one character of its own, U+FFFD.
char32_t next_code_point(std::string_view text, size_t& i);

// Markup: "#" becomes a line break and "\#" a literal "#".
std::vector<std::string> split_markup(std::string_view text);
// The markup that draws `text` as it stands: every "#" written as "\#".
std::string escape_markup(std::string_view text);

TextLayout layout_text(FontMetrics& metrics, int font, std::string_view text, double separation,
                       double wrap_width);

}  // namespace platform
