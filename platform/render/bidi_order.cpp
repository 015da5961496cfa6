/*
 * Finds the embedding level of each character through FriBidi and, separately, turns a list of
 * levels into the order in which its entries are seen. The two functions share no state;
 * visual_order takes one level per entry and returns indices, so no text is moved.
 */
#include "platform/render/bidi_order.h"

#include <fribidi.h>

#include <algorithm>
#include <numeric>

namespace platform {

std::vector<unsigned char> bidi_levels(const std::u32string& line) {
  const auto n = static_cast<FriBidiStrIndex>(line.size());
  std::vector<unsigned char> out(line.size(), 0);
  if (n == 0) return out;
  const auto* text = reinterpret_cast<const FriBidiChar*>(line.data());
  std::vector<FriBidiCharType> types(line.size());
  std::vector<FriBidiBracketType> brackets(line.size());
  std::vector<FriBidiLevel> levels(line.size());
  fribidi_get_bidi_types(text, n, types.data());
  fribidi_get_bracket_types(text, n, types.data(), brackets.data());
  FriBidiParType direction = FRIBIDI_PAR_ON;
  // A result of 0 means failure; `out` still holds zeros then, so the line reads left to right.
  if (fribidi_get_par_embedding_levels_ex(types.data(), brackets.data(), n, &direction,
                                          levels.data()) == 0)
    return out;
  std::transform(levels.begin(), levels.end(), out.begin(),
                 [](FriBidiLevel l) { return static_cast<unsigned char>(l); });
  return out;
}

std::vector<size_t> visual_order(const std::vector<unsigned char>& levels) {
  std::vector<size_t> order(levels.size());
  std::iota(order.begin(), order.end(), 0);
  if (levels.empty()) return order;
  const unsigned char highest = *std::max_element(levels.begin(), levels.end());
  // Stays 255 when no level is odd, so the loop below does not run. Levels {0, 1, 2, 0} give {0,
  // 2, 1, 3}: the pass at level 1 turns entries 1 and 2 round.
  unsigned char lowest_odd = 255;
  for (unsigned char l : levels)
    if (l % 2 == 1) lowest_odd = std::min(lowest_odd, l);
  // From the highest level down to the lowest odd one, every longest sequence at that level or
  // above turns round.
  for (int level = highest; level >= lowest_odd && level > 0; --level) {
    for (size_t i = 0; i < order.size();) {
      if (levels[order[i]] < level) {
        ++i;
        continue;
      }
      size_t end = i;
      while (end < order.size() && levels[order[end]] >= level) ++end;
      std::reverse(order.begin() + static_cast<long>(i), order.begin() + static_cast<long>(end));
      i = end;
    }
  }
  return order;
}

}  // namespace platform
