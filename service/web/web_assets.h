#pragma once
// The stylesheet, script and icon the pages link to, served from the binary: no other server
// and no framework is involved, and a page never waits on anything but this service.

#include <string_view>

namespace codeswap {

struct WebAsset {
  std::string_view path;  // where the pages link to it
  std::string_view content_type;
  std::string_view body;
};

// The asset served at `path`, or nullptr.
const WebAsset* find_web_asset(std::string_view path);

inline constexpr std::string_view kStylesheetPath = "/web/codeswap.css";
inline constexpr std::string_view kScriptPath = "/web/codeswap.js";
inline constexpr std::string_view kIconPath = "/web/icon.svg";

}  // namespace codeswap
