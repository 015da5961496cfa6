#include "service/web/page_parts.h"

#include <cctype>

#include "service/utc_time.h"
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

std::string listed_count_text(std::int64_t listed, std::int64_t total) {
  if (listed >= total) return codes_count_text(total);
  return std::to_string(listed) + " of " + codes_count_text(total);
}

std::string age_html(std::int64_t at, std::int64_t now) {
  const std::int64_t seconds = now > at ? now - at : 0;
  std::string age;
  if (seconds < 60) {
    age = "just now";
  } else if (seconds < 3600) {
    age = std::to_string(seconds / 60) + " min ago";
  } else if (seconds < 48 * 3600) {
    age = std::to_string(seconds / 3600) + " h ago";
  } else {
    age = std::to_string(seconds / 86400) + " days ago";
  }
  return "<time datetime=\"" + utc_time_text(at) + "\" title=\"" +
         utc_time_text(at, "%Y-%m-%d %H:%M UTC") + "\">" + age + "</time>";
}

std::string kind_pill(std::string_view kind) {
  if (kind.empty()) return {};
  return "<span class=\"kind\">" + html_escape(kind) + "</span>";
}

bool is_web_link(std::string_view url) {
  return starts_without_case(url, "https://") || starts_without_case(url, "http://");
}

}  // namespace codeswap
