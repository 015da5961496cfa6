/*
 * Cuts, shrinks or breaks texts to fit a box, measuring in whatever font the renderer has set.
 * Cutting works on character counts, which character_starts turns into byte offsets and
 * fitted_length narrows down by halving. The wrapping functions measure the escaped form of a
 * text, so the widths match the markup they return, while fitted_caption measures and returns its
 * text unescaped.
 */
#include "ui/core/text_fit.h"

#include <algorithm>

#include "platform/render/renderer.h"

namespace ui {
namespace {

std::string_view trim_spaces(std::string_view s) {
  while (!s.empty() && s.front() == ' ') s.remove_prefix(1);
  while (!s.empty() && s.back() == ' ') s.remove_suffix(1);
  return s;
}

bool is_break_after(char c) { return c == '-' || c == '.' || c == ' '; }

// The width of a text drawn as it stands.
double width_of(platform::Renderer& r, std::string_view s) {
  return r.text_width(platform::escape_markup(s));
}

// Breaks `text` into `lines` lines of about equal width, each break moved after a nearby
// separator when there is one.
std::vector<std::string_view> even_lines(platform::Renderer& r, std::string_view text,
                                         size_t lines) {
  // The views point into the caller's text, which must outlive them.
  std::vector<std::string_view> out;
  std::string_view rest = text;
  for (size_t left = lines; left > 1; --left) {
    const std::vector<size_t> starts = character_starts(rest);
    const size_t count = starts.size() - 1;
    // A single character can't be split, so the result may hold fewer lines than asked for, which
    // fit_whole takes as its sign to stop.
    if (count < 2) break;
    const auto head = [&](size_t k) { return trim_spaces(rest.substr(0, starts[k])); };
    // The share is worked out anew from what is left, so an uneven break is spread over the later
    // lines.
    const double target = width_of(r, rest) / static_cast<double>(left);
    // The first break whose head reaches this line's share of the width.
    size_t lo = 1, hi = count - 1;
    while (lo < hi) {
      const size_t mid = lo + (hi - lo) / 2;
      if (width_of(r, head(mid)) >= target)
        hi = mid;
      else
        lo = mid + 1;
    }
    size_t cut = lo;
    // A code reads best broken after one of its own separators.
    for (size_t d = 0; d <= 3; ++d) {
      // At each distance the later break is tried first. For "AB-1234" in equal-width characters,
      // two lines aim at 3.5, so cut starts at 4; distance 1 finds the "-" behind it and gives
      // "AB-" and "1234". The bounds leave at least one character on either side.
      if (cut + d < count && is_break_after(rest[starts[cut + d] - 1])) {
        cut += d;
        break;
      }
      if (cut > d && is_break_after(rest[starts[cut - d] - 1])) {
        cut -= d;
        break;
      }
    }
    out.push_back(head(cut));
    rest = trim_spaces(rest.substr(starts[cut]));
  }
  out.push_back(rest);
  return out;
}

}  // namespace

std::vector<size_t> character_starts(std::string_view text) {
  std::vector<size_t> starts;
  for (size_t i = 0; i < text.size(); platform::next_code_point(text, i)) starts.push_back(i);
  starts.push_back(text.size());
  return starts;
}

size_t fitted_length(size_t count, size_t floor, const std::function<bool(size_t)>& fits) {
  if (count <= floor || fits(count)) return count;
  // The longest fitting length above the floor, or the floor when none fits.
  size_t lo = floor, hi = count - 1;
  while (lo < hi) {
    // Rounded up, because lo = mid with lo 4 and hi 5 would otherwise test 4 for ever.
    const size_t mid = lo + (hi - lo + 1) / 2;
    if (fits(mid))
      lo = mid;
    else
      hi = mid - 1;
  }
  return lo;
}

std::string fitted_caption(platform::Renderer& r, const std::string& text, double width,
                           double xscale, size_t floor) {
  const std::vector<size_t> starts = character_starts(text);
  const size_t kept = fitted_length(starts.size() - 1, floor, [&](size_t k) {
    return r.text_width(text.substr(0, starts[k]) + "X") * xscale <= width;
  });
  return text.substr(0, starts[kept]);
}

WholeText fit_whole(platform::Renderer& r, std::string_view text, double width, double height,
                    double legible_line_height, size_t max_lines) {
  const double line_h = r.text_height("XgpT");
  WholeText best;
  for (size_t lines = 1; lines <= std::max<size_t>(1, max_lines); ++lines) {
    const std::vector<std::string_view> parts =
        lines == 1 ? std::vector<std::string_view>{text} : even_lines(r, text, lines);
    if (parts.size() < lines) break;  // too few characters to break again
    double widest = 0;
    std::string markup;
    for (std::string_view part : parts) {
      widest = std::max(widest, width_of(r, part));
      if (!markup.empty()) markup += '#';
      markup += platform::escape_markup(part);
    }
    const double scale = std::min(
        {1.0, widest > 0 ? width / widest : 1.0, height / (static_cast<double>(lines) * line_h)});
    // On a tie the fewer lines stay.
    if (lines == 1 || scale > best.scale) best = {markup, scale};
    if (scale * line_h >= legible_line_height) break;
  }
  return best;
}

std::string clamp_lines(platform::Renderer& r, std::string_view text, double width,
                        size_t max_lines) {
  static const std::string ellipsis = "\u2026";
  std::vector<std::string> lines;
  std::string_view rest = trim_spaces(text);
  while (!rest.empty() && lines.size() < max_lines) {
    if (width_of(r, rest) <= width) {
      lines.emplace_back(rest);
      break;
    }
    const std::vector<size_t> starts = character_starts(rest);
    const size_t count = starts.size() - 1;
    if (lines.size() + 1 == max_lines) {
      const auto cut = [&](size_t k) {
        return std::string(trim_spaces(rest.substr(0, starts[k]))) + ellipsis;
      };
      // The floor is 0 here, so in a very narrow box the ellipsis may stand alone, even if it is
      // wider than the box.
      const size_t kept =
          fitted_length(count, 0, [&](size_t k) { return width_of(r, cut(k)) <= width; });
      lines.push_back(cut(kept));
      break;
    }
    // Every line takes at least one character, so the loop always moves on.
    const size_t kept = fitted_length(
        count, 1, [&](size_t k) { return width_of(r, rest.substr(0, starts[k])) <= width; });
    size_t end = starts[kept];
    // Backs up to the last space unless the cut already ends a word. With room for 9 characters,
    // "one two three" first keeps "one two t", then breaks at byte 7 into "one two" and "three".
    if (end < rest.size() && rest[end] != ' ') {
      const size_t space = rest.substr(0, end).rfind(' ');
      if (space != std::string_view::npos && space > 0) end = space;
    }
    lines.emplace_back(trim_spaces(rest.substr(0, end)));
    rest = trim_spaces(rest.substr(end));
  }
  std::string markup;
  for (size_t i = 0; i < lines.size(); ++i) {
    if (i > 0) markup += '#';
    markup += platform::escape_markup(lines[i]);
  }
  return markup;
}

}  // namespace ui
