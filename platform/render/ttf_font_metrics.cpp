/*
 * Measures text with SDL_ttf and chooses the face for each character. Faces are opened on first
 * use and kept by font number, since a layout measures the same font many times over. A line is
 * cut into runs of one face each, and its width is the sum of the run widths, so measuring follows
 * the same choice of faces that runs() hands to its callers.
 */
#include "platform/render/ttf_font_metrics.h"

#include <SDL_ttf.h>

#include <algorithm>
#include <cstring>
#include <string>

#include "platform/assets/asset_store.h"

namespace platform {

TtfFontMetrics::TtfFontMetrics(const AssetStore& assets) : assets_(assets) {
  if (!TTF_WasInit()) TTF_Init();
}

TtfFontMetrics::~TtfFontMetrics() {
  for (auto& [n, faces] : fallbacks_)
    for (TTF_Font* f : faces) TTF_CloseFont(f);
  for (auto& [n, f] : open_)
    if (f) TTF_CloseFont(f);
}

TTF_Font* TtfFontMetrics::handle(int font) {
  const FontAsset* asset = assets_.font(font);
  if (!asset) return nullptr;
  // The key is the asset's number, not the argument, so arguments that resolve to the same asset
  // share one entry. A stored null counts as found, so a file that cannot be opened is not tried
  // again at each measurement.
  auto it = open_.find(asset->number);
  if (it != open_.end()) return it->second;
  TTF_Font* f = asset->file.empty() ? nullptr : TTF_OpenFont(asset->file.c_str(), asset->size);
  if (!f && asset->number != 0) f = handle(0);  // a font that cannot be opened falls back to font 0
  open_[asset->number] = f;
  return f;
}

// The returned reference stays good while other fonts are added, because a std::map does not move
// its values.
const std::vector<TTF_Font*>& TtfFontMetrics::fallbacks(int font) {
  static const std::vector<TTF_Font*> none;
  const FontAsset* asset = assets_.font(font);
  if (!asset) return none;
  auto it = fallbacks_.find(asset->number);
  if (it != fallbacks_.end()) return it->second;
  // A bold font gets bold fallbacks, so that a name does not change weight halfway.
  TTF_Font* own = handle(font);
  // The style name may be null. Matching a part of it also catches names such as "Bold Italic".
  const char* style = own ? TTF_FontFaceStyleName(own) : nullptr;
  const bool bold = style && std::strstr(style, "Bold");
  // The entry is made before any file is opened, so an empty list is remembered too.
  std::vector<TTF_Font*>& faces = fallbacks_[asset->number];
  for (const std::string& file : assets_.fallback_font_files()) {
    TTF_Font* f = TTF_OpenFont(file.c_str(), asset->size);
    if (!f) continue;
    if (bold) TTF_SetFontStyle(f, TTF_STYLE_BOLD);
    faces.push_back(f);
  }
  return faces;
}

std::vector<FaceRun> TtfFontMetrics::runs(int font, std::string_view line) {
  TTF_Font* own = handle(font);
  if (!own) return {};
  const bool plain = std::all_of(line.begin(), line.end(),
                                 [](char c) { return static_cast<unsigned char>(c) < 0x80; });
  // ASCII text goes to the font's own face without a glyph check, so the fallback files stay
  // unopened until a line needs them.
  if (plain || fallbacks(font).empty()) return {{own, std::string(line)}};
  const std::vector<TTF_Font*>& others = fallbacks(font);
  std::vector<FaceRun> out;
  for (size_t i = 0; i < line.size();) {
    const size_t start = i;
    const char32_t c = next_code_point(line, i);
    TTF_Font* face = own;
    // The font's own face has first claim, and it also keeps a character that no face provides, so
    // no text is lost from the runs.
    if (!TTF_GlyphIsProvided32(own, c)) {
      const auto has = std::find_if(others.begin(), others.end(),
                                    [c](TTF_Font* f) { return TTF_GlyphIsProvided32(f, c); });
      if (has != others.end()) face = *has;
    }
    // Neighbouring characters with the same face share a run. If the font lacks only the middle
    // character of "a漢b" and a fallback has it, there are three runs.
    if (out.empty() || out.back().face != face) out.push_back({face, ""});
    out.back().text.append(line.substr(start, i - start));
  }
  return out;
}

double TtfFontMetrics::line_width(int font, std::string_view line) {
  if (line.empty()) return 0;
  const std::vector<FaceRun> parts = runs(font, line);
  // With no face to measure, each byte counts as 12, so a five-byte line is 60 wide.
  if (parts.empty()) return static_cast<double>(line.size()) * 12;
  double width = 0;
  for (const FaceRun& run : parts) {
    int w = 0, h = 0;
    TTF_SizeUTF8(run.face, run.text.c_str(), &w, &h);
    width += w;
  }
  return width;
}

double TtfFontMetrics::line_height(int font) {
  auto it = heights_.find(font);
  if (it != heights_.end()) return it->second;
  TTF_Font* f = handle(font);
  // The height of 24 stands when the font has no face. Heights are stored under the argument
  // itself, unlike the faces.
  int w = 0, h = 24;
  if (f) TTF_SizeUTF8(f, "XgpT", &w, &h);
  heights_[font] = h;
  return h;
}

}  // namespace platform
