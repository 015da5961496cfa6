#pragma once
// The round logo as a PNG, for link previews (og:image): preview cards take no SVG. Drawn from
// the same shapes as the icon, so the two never drift apart in anything but format.

#include <string>

namespace codeswap {

inline constexpr int kLogoPngSize = 512;

// The PNG's bytes, drawn once on first use.
const std::string& web_logo_png();

}  // namespace codeswap
