/*
 * Trims and compares field text without copying: the trimmed view points into the caller's
 * characters and is valid only as long as they are.
 */
#include "service/http/field_spaces.h"

namespace codeswap {

std::string_view without_field_spaces(std::string_view text) {
  while (!text.empty() && (text.front() == ' ' || text.front() == '\t')) text.remove_prefix(1);
  while (!text.empty() && (text.back() == ' ' || text.back() == '\t')) text.remove_suffix(1);
  return text;
}

bool same_without_case(std::string_view a, std::string_view b) {
  // Needed before the loop, which indexes b by a's length.
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i) {
    const auto lower = [](char c) { return c >= 'A' && c <= 'Z' ? char(c - 'A' + 'a') : c; };
    if (lower(a[i]) != lower(b[i])) return false;
  }
  return true;
}

}  // namespace codeswap
