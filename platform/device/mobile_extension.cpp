#include "platform/device/mobile_extension.h"

namespace platform {

std::string percent_encode(std::string_view text) {
  static constexpr char kHex[] = "0123456789ABCDEF";
  std::string out;
  out.reserve(text.size() * 3);
  for (char c : text) {
    const unsigned char byte = static_cast<unsigned char>(c);
    const bool unreserved = (byte >= 'A' && byte <= 'Z') || (byte >= 'a' && byte <= 'z') ||
                            (byte >= '0' && byte <= '9') || byte == '-' || byte == '.' ||
                            byte == '_' || byte == '~';
    if (unreserved) {
      out += c;
    } else {
      out += '%';
      out += kHex[byte >> 4];
      out += kHex[byte & 0xf];
    }
  }
  return out;
}

std::string share_mailto_url(std::string_view subject, std::string_view text) {
  return "mailto:?subject=" + percent_encode(subject) + "&body=" + percent_encode(text);
}

void DesktopMobileExtension::BuildAString(std::string_view text) { clipboard_.set_text(text); }

std::string DesktopMobileExtension::PasteBuildAString() { return clipboard_.get_text(); }

void DesktopMobileExtension::ShareBuildAString(std::string_view subject, std::string_view text) {
  url_opener_.open(share_mailto_url(subject, text));
}

}  // namespace platform
