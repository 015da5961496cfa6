#pragma once
// Text measuring with the manifest's fonts through SDL_ttf; the renderer draws with the same fonts.
// Characters a font's face lacks are measured and drawn with the fallback face at the same size.

#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "platform/render/text_layout.h"

typedef struct _TTF_Font TTF_Font;

namespace platform {

class AssetStore;

// A stretch of one line that one face draws.
struct FaceRun {
  TTF_Font* face = nullptr;
  std::string text;
};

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
  // The fallback faces at the size of a font number, in the order they are tried.
  const std::vector<TTF_Font*>& fallbacks(int font);
  // A line cut into runs: each character goes to the font's own face, or when that lacks it to
  // the first fallback face that has it. Empty when the font has no face.
  std::vector<FaceRun> runs(int font, std::string_view line);

 private:
  const AssetStore& assets_;
  std::map<int, TTF_Font*> open_;
  std::map<int, std::vector<TTF_Font*>> fallbacks_;
  std::map<int, double> heights_;
};

}  // namespace platform
