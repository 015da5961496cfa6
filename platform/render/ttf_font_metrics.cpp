#include "platform/render/ttf_font_metrics.h"

#include <SDL_ttf.h>

#include <string>

#include "platform/assets/asset_store.h"

namespace platform {

TtfFontMetrics::TtfFontMetrics(const AssetStore& assets) : assets_(assets) {
  if (!TTF_WasInit()) TTF_Init();
}

TtfFontMetrics::~TtfFontMetrics() {
  for (auto& [n, f] : open_)
    if (f) TTF_CloseFont(f);
}

TTF_Font* TtfFontMetrics::handle(int font) {
  const FontAsset* asset = assets_.font(font);
  if (!asset) return nullptr;
  auto it = open_.find(asset->number);
  if (it != open_.end()) return it->second;
  TTF_Font* f = asset->file.empty() ? nullptr : TTF_OpenFont(asset->file.c_str(), asset->size);
  if (!f && asset->number != 0) f = handle(0);  // a font that cannot be opened falls back to font 0
  open_[asset->number] = f;
  return f;
}

double TtfFontMetrics::line_width(int font, std::string_view line) {
  if (line.empty()) return 0;
  TTF_Font* f = handle(font);
  if (!f) return static_cast<double>(line.size()) * 12;
  int w = 0, h = 0;
  TTF_SizeUTF8(f, std::string(line).c_str(), &w, &h);
  return w;
}

double TtfFontMetrics::line_height(int font) {
  auto it = heights_.find(font);
  if (it != heights_.end()) return it->second;
  TTF_Font* f = handle(font);
  int w = 0, h = 24;
  if (f) TTF_SizeUTF8(f, "XgpT", &w, &h);
  heights_[font] = h;
  return h;
}

}  // namespace platform
