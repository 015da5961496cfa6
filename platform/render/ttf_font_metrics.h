#pragma once
// Text measuring with the manifest's fonts through SDL_ttf; the renderer draws with the same fonts.

#include <map>

#include "platform/render/text_layout.h"

typedef struct _TTF_Font TTF_Font;

namespace platform {

class AssetStore;

class TtfFontMetrics : public FontMetrics {
 public:
  explicit TtfFontMetrics(const AssetStore& assets);
  ~TtfFontMetrics() override;
  TtfFontMetrics(const TtfFontMetrics&) = delete;
  TtfFontMetrics& operator=(const TtfFontMetrics&) = delete;

  double line_width(int font, std::string_view line) override;
  double line_height(int font) override;

  // The opened font for a font number (font 0 when the number names none); null when no font
  // file could be opened at all.
  TTF_Font* handle(int font);

 private:
  const AssetStore& assets_;
  std::map<int, TTF_Font*> open_;
  std::map<int, double> heights_;
};

}  // namespace platform
