#include "service/web/page_parts.h"

#include <cctype>

#include "service/web/html_escape.h"

namespace codeswap {

namespace {

bool starts_without_case(std::string_view text, std::string_view prefix) {
  if (text.size() < prefix.size()) return false;
  for (std::size_t i = 0; i < prefix.size(); ++i) {
    if (std::tolower(static_cast<unsigned char>(text[i])) != prefix[i]) return false;
  }
  return true;
}

}  // namespace

std::string codes_count_text(std::int64_t count) {
  if (count == 0) return "no codes";
  return std::to_string(count) + (count == 1 ? " code" : " codes");
}

std::string kind_pill(std::string_view kind) {
  if (kind.empty()) return {};
  return "<span class=\"kind\">" + html_escape(kind) + "</span>";
}

bool is_web_link(std::string_view url) {
  return starts_without_case(url, "https://") || starts_without_case(url, "http://");
}

}  // namespace codeswap
