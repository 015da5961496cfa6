#include "app/validation.h"

#include <algorithm>

namespace codeswap {
namespace {
bool is_alnum(char c) {
  return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9');
}
bool is_mark(char c) { return c == '@' || c == '.' || c == '_' || c == '-'; }
}  // namespace

int string_is_email(std::string_view t) {
  if (t.empty() || t.size() > longest_address) return 0;
  for (char c : t)
    if (!is_mark(c) && !is_alnum(c)) return 0;
  if (std::count(t.begin(), t.end(), '@') != 1) return 0;
  if (is_mark(t.front()) || is_mark(t.back())) return 0;
  const size_t at = t.find('@');
  if (std::count(t.begin(), t.end(), '.') < 2) {
    const size_t first_dot = t.find('.');
    if (first_dot == std::string_view::npos || first_dot < at) return 0;
  }
  const std::string_view domain = t.substr(at + 1);
  const size_t last_dot = domain.rfind('.');
  if (last_dot == std::string_view::npos) return 0;
  if (domain.size() - last_dot - 1 < 2) return 0;
  return 1;
}

bool code_is_acceptable(std::string_view code) {
  return std::all_of(code.begin(), code.end(), [](char c) { return c == '-' || c == '.' || is_alnum(c); });
}

bool code_can_be_posted(std::string_view code) {
  return !code.empty() && code.size() <= longest_code && code_is_acceptable(code);
}

}  // namespace codeswap
