#pragma once
// Text measuring with the manifest's fonts through SDL_ttf; the renderer draws with the same fonts.
// Characters a font's face lacks are measured and drawn with the fallback faces at the same size.
// Each stretch of a line is shaped by HarfBuzz (through SDL_ttf) in its script and direction,
// and the stretches stand in the order the reader sees them: Hebrew and Arabic right to left.
// A character no face at hand has is asked of the late faces, which may bring one later.

#include <map>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "platform/render/text_layout.h"

typedef struct _TTF_Font TTF_Font;

namespace platform {

class AssetStore;
class LateFaces;

// A stretch of one line that one face draws in one direction, in the typed order of its
// characters; the runs of a line come in the order they are seen, left to right.
struct FaceRun {
  TTF_Font* face = nullptr;
  std::string text;
  bool right_to_left = false;
  std::string script;  // an ISO 15924 tag ("Arab", "Thai"); empty when no character decides
  double scale = 1;    // a face of bitmaps (colour emoji) is drawn down to the font's height
};

class TtfFontMetrics : public FontMetrics {
 public:
  // `late` may be null: then the fallback faces are the manifest's found in the font folders.
  explicit TtfFontMetrics(const AssetStore& assets, LateFaces* late = nullptr);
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
  // the first fallback face that has it; marks and joiners stay with the face of what they
  // join. A tab is a space. Empty when the font has no face.
  std::vector<FaceRun> runs(int font, std::string_view line);
  // Sets the face of a run to shape in the run's script and direction.
  static void prepare(const FaceRun& run);
  // Adds the late faces that arrived since the last call to the fallbacks; true when any came,
  // and then every width measured before is forgotten.
  bool take_late_faces();

 private:
  double scale_of(TTF_Font* face, int font);
  void close_fallbacks();
  const AssetStore& assets_;
  LateFaces* late_;
  std::vector<std::string> fallback_files_;
  std::map<int, TTF_Font*> open_;
  std::map<int, std::vector<TTF_Font*>> fallbacks_;
  std::map<int, double> heights_;
  // Lists measure the same names frame after frame: widths are kept, up to a bound.
  std::unordered_map<std::string, double> widths_;
};

}  // namespace platform
