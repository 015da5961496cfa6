#include "platform/device/url_opener.h"

#include <cctype>

#include "platform/device/debug_log.h"

namespace platform {
namespace {

std::string lower(std::string_view text) {
  std::string out(text);
  for (char& c : out) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return out;
}

}  // namespace

bool refuse_url(std::string_view url) {
  debug_log().warn("refused to open the URL \"" + std::string(url) + "\"");
  return false;
}

bool is_openable_url(std::string_view url) {
  for (char c : url) {
    const unsigned char byte = static_cast<unsigned char>(c);
    if (byte < 0x20 || byte == 0x7f) return false;
  }
  // A scheme is a letter followed by letters, digits, "+", "-" or ".", then ":".
  const std::size_t colon = url.find(':');
  if (colon == std::string_view::npos || colon == 0) return false;
  if (!std::isalpha(static_cast<unsigned char>(url[0]))) return false;
  for (std::size_t i = 1; i < colon; ++i) {
    const unsigned char c = static_cast<unsigned char>(url[i]);
    if (!std::isalnum(c) && c != '+' && c != '-' && c != '.') return false;
  }
  const std::string scheme = lower(url.substr(0, colon));
  const std::string_view rest = url.substr(colon + 1);
  if (scheme == "mailto") return true;
  if (scheme != "http" && scheme != "https") return false;
  if (rest.substr(0, 2) != "//") return false;
  const std::string_view authority = rest.substr(2, rest.find_first_of("/?#", 2) - 2);
  // The host is what follows any "user@"; it must not be empty.
  const std::size_t at = authority.rfind('@');
  const std::string_view host_and_port =
      at == std::string_view::npos ? authority : authority.substr(at + 1);
  return !host_and_port.empty() && host_and_port.front() != ':';
}

bool RecordingUrlOpener::open(std::string_view url) {
  asked.emplace_back(url);
  if (!is_openable_url(url)) return refuse_url(url);
  debug_log().write("would open the URL \"" + std::string(url) + "\"");
  return true;
}

}  // namespace platform
