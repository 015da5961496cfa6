/*
 * Measures lines of text with SDL_ttf and splits them into runs of one face, script and direction.
 * A line goes through runs(), which tries the font's own face, then the fallback faces in file
 * order, and returns the pieces in visual order; line_width() prepares and sizes them one by one
 * and adds up the widths. Opened faces, widths and heights are cached, and take_late_faces() drops
 * the fallback faces and widths when new files arrive. A fallback face pointer held in a run is
 * therefore valid only until then.
 */
#include "platform/render/ttf_font_metrics.h"

#include <SDL_ttf.h>
#include <utf8proc.h>

#include <algorithm>
#include <cstring>
#include <string>

#include "platform/assets/asset_store.h"
#include "platform/render/bidi_order.h"
#include "platform/render/late_faces.h"

namespace platform {
namespace {

// The script of the scripts the fallback faces serve; empty for characters of any script
// (spaces, digits, punctuation, marks), which take the script of the text around them.
const char* script_of(char32_t c) {
  struct Range {
    char32_t first, last;
    const char* script;
  };
  static constexpr Range ranges[] = {
      {U'A', U'Z', "Latn"},     {U'a', U'z', "Latn"},     {0x00C0, 0x024F, "Latn"},
      {0x0370, 0x03FF, "Grek"}, {0x0400, 0x052F, "Cyrl"}, {0x0590, 0x05FF, "Hebr"},
      {0x0600, 0x06FF, "Arab"}, {0x0750, 0x077F, "Arab"}, {0x08A0, 0x08FF, "Arab"},
      {0x0900, 0x097F, "Deva"}, {0x0E00, 0x0E7F, "Thai"}, {0x1E00, 0x1EFF, "Latn"},
      {0x3040, 0x309F, "Hira"}, {0x30A0, 0x30FF, "Kana"}, {0x4E00, 0x9FFF, "Hani"},
      {0xA8E0, 0xA8FF, "Deva"}, {0xAC00, 0xD7AF, "Hang"}, {0xFB1D, 0xFB4F, "Hebr"},
      {0xFB50, 0xFDFF, "Arab"}, {0xFE70, 0xFEFF, "Arab"},
  };
  for (const Range& r : ranges)
    if (c >= r.first && c <= r.last) return r.script;
  return "";
}

// Characters drawn as part of the one before them: combining marks, joiners, variation
// selectors and emoji modifiers.
bool joins_previous(char32_t c) {
  // The category test below misses some of these: U+200D is a format character and U+1F3FB a
  // modifier symbol, not marks.
  if (c == 0x200C || c == 0x200D || (c >= 0xFE00 && c <= 0xFE0F) ||
      (c >= 0x1F3FB && c <= 0x1F3FF) || (c >= 0xE0020 && c <= 0xE007F) ||
      (c >= 0xE0100 && c <= 0xE01EF))
    return true;
  const utf8proc_category_t cat = utf8proc_category(static_cast<utf8proc_int32_t>(c));
  return cat == UTF8PROC_CATEGORY_MN || cat == UTF8PROC_CATEGORY_MC || cat == UTF8PROC_CATEGORY_ME;
}

// `start` and `size` are byte positions in the UTF-8 line, so a run can copy the original bytes
// instead of encoding `code` again.
struct Character {
  char32_t code;
  size_t start, size;
};

}  // namespace

TtfFontMetrics::TtfFontMetrics(const AssetStore& assets, LateFaces* late)
    : assets_(assets), late_(late), fallback_files_(assets.fallback_font_files()) {
  if (!TTF_WasInit()) TTF_Init();
}

TtfFontMetrics::~TtfFontMetrics() {
  close_fallbacks();
  for (auto& [n, f] : open_)
    if (f) TTF_CloseFont(f);
}

void TtfFontMetrics::close_fallbacks() {
  for (auto& [n, faces] : fallbacks_)
    for (TTF_Font* f : faces) TTF_CloseFont(f);
  fallbacks_.clear();
}

bool TtfFontMetrics::take_late_faces() {
  if (!late_) return false;
  const std::vector<std::string> files = late_->take_arrived();
  if (files.empty()) return false;
  // Appended, not put in front: runs() takes the first fallback that has a glyph, so earlier files
  // keep their priority.
  fallback_files_.insert(fallback_files_.end(), files.begin(), files.end());
  // Opened again at each font's size on their next use, the new faces among them.
  close_fallbacks();
  // A character measured as a missing glyph may now have a face. Heights stay, since they are
  // measured on the font's own face alone.
  widths_.clear();
  return true;
}

TTF_Font* TtfFontMetrics::handle(int font) {
  const FontAsset* asset = assets_.font(font);
  if (!asset) return nullptr;
  auto it = open_.find(asset->number);
  if (it != open_.end()) return it->second;
  TTF_Font* f = asset->file.empty() ? nullptr : TTF_OpenFont(asset->file.c_str(), asset->size);
  if (!f && asset->number != 0) f = handle(0);  // a font that cannot be opened falls back to font 0
  // Null is stored too, so a font that failed to open is not tried again on each call.
  open_[asset->number] = f;
  return f;
}

// The reference points into the cache and dangles once close_fallbacks() has run.
const std::vector<TTF_Font*>& TtfFontMetrics::fallbacks(int font) {
  static const std::vector<TTF_Font*> none;
  const FontAsset* asset = assets_.font(font);
  if (!asset) return none;
  auto it = fallbacks_.find(asset->number);
  if (it != fallbacks_.end()) return it->second;
  // A bold font gets bold fallbacks, so that a name does not change weight halfway.
  TTF_Font* own = handle(font);
  const char* style = own ? TTF_FontFaceStyleName(own) : nullptr;
  const bool bold = style && std::strstr(style, "Bold");
  std::vector<TTF_Font*>& faces = fallbacks_[asset->number];
  for (const std::string& file : fallback_files_) {
    TTF_Font* f = TTF_OpenFont(file.c_str(), asset->size);
    if (!f) continue;
    // Faces that are scaled down keep their plain style; only those drawn at full size are
    // emboldened.
    if (bold && scale_of(f, font) == 1) TTF_SetFontStyle(f, TTF_STYLE_BOLD);
    faces.push_back(f);
  }
  return faces;
}

// A face far taller than the font at the same size holds fixed-size bitmaps: it is drawn down
// to the font's height.
double TtfFontMetrics::scale_of(TTF_Font* face, int font) {
  TTF_Font* own = handle(font);
  if (!own || face == own) return 1;
  const double mine = TTF_FontHeight(own), theirs = TTF_FontHeight(face);
  // With a font 30 high, a face 120 high gets 30 / 120 = 0.25, while one exactly 60 high keeps 1.
  return theirs > 2 * mine ? mine / theirs : 1;
}

// Direction and script are state of the shared face, so this must come right before each run is
// measured, or the settings of an earlier run still apply.
void TtfFontMetrics::prepare(const FaceRun& run) {
  TTF_SetFontDirection(run.face, run.right_to_left ? TTF_DIRECTION_RTL : TTF_DIRECTION_LTR);
  TTF_SetFontScriptName(run.face, run.script.empty() ? "Zyyy" : run.script.c_str());
}

std::vector<FaceRun> TtfFontMetrics::runs(int font, std::string_view given) {
  TTF_Font* own = handle(font);
  if (!own) return {};
  std::string line(given);
  std::replace(line.begin(), line.end(), '\t', ' ');
  const bool plain = std::all_of(line.begin(), line.end(),
                                 [](char c) { return static_cast<unsigned char>(c) < 0x80; });
  // ASCII needs no fallback or reordering, so the whole line is one run; an empty line gives one
  // run with empty text.
  if (plain) return {{own, line, false, "Latn", 1}};

  std::vector<Character> chars;
  std::u32string codes;
  for (size_t i = 0; i < line.size();) {
    const size_t start = i;
    const char32_t c = next_code_point(line, i);
    chars.push_back({c, start, i - start});
    codes.push_back(c);
  }
  const std::vector<unsigned char> levels = bidi_levels(codes);
  const std::vector<TTF_Font*>& others = fallbacks(font);
  std::vector<FaceRun> logical;
  std::vector<unsigned char> run_levels;
  for (size_t k = 0; k < chars.size(); ++k) {
    const char32_t c = chars[k].code;
    TTF_Font* face = own;
    const bool joins = joins_previous(c) && !logical.empty();
    // A mark stays in the face of the character before it when that face has it, so the two are
    // shaped together; otherwise it is looked up like any other character.
    if (joins && TTF_GlyphIsProvided32(logical.back().face, c)) {
      face = logical.back().face;
    } else if (!TTF_GlyphIsProvided32(own, c)) {
      const auto has = std::find_if(others.begin(), others.end(),
                                    [c](TTF_Font* f) { return TTF_GlyphIsProvided32(f, c); });
      // With no face for it, the character stays with the font's own face and is reported to
      // late_.
      if (has != others.end())
        face = *has;
      else if (late_)
        late_->wanted(c);
    }
    const std::string script = joins ? "" : script_of(c);
    const bool rtl = levels[k] % 2 == 1;
    // An empty script matches any other. In "A1 Б" with one face and level, "1" and the space join
    // the Latn run, and "Б" starts a Cyrl run.
    const bool same =
        !logical.empty() && logical.back().face == face && run_levels.back() == levels[k] &&
        (script.empty() || logical.back().script.empty() || logical.back().script == script);
    if (!same) {
      logical.push_back({face, "", rtl, "", scale_of(face, font)});
      run_levels.push_back(levels[k]);
    }
    FaceRun& run = logical.back();
    // A run that opens with digits or spaces takes the script of its first letter: "1б" becomes
    // Cyrl.
    if (run.script.empty()) run.script = script;
    run.text.append(line, chars[k].start, chars[k].size);
  }
  std::vector<FaceRun> seen;
  seen.reserve(logical.size());
  for (size_t i : visual_order(run_levels)) seen.push_back(std::move(logical[i]));
  return seen;
}

double TtfFontMetrics::line_width(int font, std::string_view line) {
  if (line.empty()) return 0;
  // The separator keeps keys apart: font 1 with "2a" and font 12 with "a" would otherwise both
  // give "12a".
  std::string key = std::to_string(font) + '\x1f';
  key.append(line);
  auto known = widths_.find(key);
  if (known != widths_.end()) return known->second;
  const std::vector<FaceRun> parts = runs(font, line);
  double width = 0;
  // No font could be opened: 12 per byte stands in for a width, so "abc" counts as 36.
  if (parts.empty()) width = static_cast<double>(line.size()) * 12;
  for (const FaceRun& run : parts) {
    int w = 0, h = 0;
    prepare(run);
    TTF_SizeUTF8(run.face, run.text.c_str(), &w, &h);
    width += w * run.scale;
  }
  if (widths_.size() > 8192) widths_.clear();  // a bound, not a policy: most lists hold fewer
  widths_.emplace(std::move(key), width);
  return width;
}

double TtfFontMetrics::line_height(int font) {
  auto it = heights_.find(font);
  if (it != heights_.end()) return it->second;
  TTF_Font* f = handle(font);
  int w = 0, h = 24;
  if (f) {
    // runs() may have left this face set to another direction or script through prepare(), so both
    // are set again before measuring.
    TTF_SetFontDirection(f, TTF_DIRECTION_LTR);
    TTF_SetFontScriptName(f, "Latn");
    TTF_SizeUTF8(f, "XgpT", &w, &h);
  }
  heights_[font] = h;
  return h;
}

}  // namespace platform
