#include "service/web/web_assets.h"

#include <array>

namespace codeswap {

extern const std::string_view kWebStylesheet;
extern const std::string_view kWebScript;
extern const std::string_view kWebIcon;

const WebAsset* find_web_asset(std::string_view path) {
  static const std::array<WebAsset, 3> assets = {{
      {kStylesheetPath, "text/css; charset=utf-8", kWebStylesheet},
      {kScriptPath, "text/javascript; charset=utf-8", kWebScript},
      {kIconPath, "image/svg+xml", kWebIcon},
  }};
  for (const auto& asset : assets) {
    if (asset.path == path) return &asset;
  }
  return nullptr;
}

}  // namespace codeswap
