#pragma once
// The art, fonts, sounds, effects and paths named in the asset manifest, by number and by name.
// Images are SVG files rasterised once at load; each keeps its frames, origin and the
// bounding box of its opaque pixels. A missing asset is reported as absent, never as an error.

#include <map>
#include <memory>
#include <string>
#include <vector>

struct SDL_Surface;

namespace platform {

struct PixelBox {
  int left = 0, top = 0, right = -1, bottom = -1;  // inclusive; right < left when empty
};

struct ImageAsset {
  std::string name;
  int number = -1;
  int width = 0, height = 0;
  double origin_x = 0, origin_y = 0;
  std::vector<SDL_Surface*> frames;  // owned by the store
  PixelBox opaque_box;               // over all frames
};

struct FontAsset {
  std::string name;
  int number = -1;
  std::string file;  // full path of the font file, "" when not found
  int size = 24;
};

struct SoundAsset {
  std::string name;
  int number = -1;
  std::string synth;  // built-in synthesised sound, e.g. "click"
  std::string file;   // or a sound file
};

struct EffectAsset {
  std::string name;
  int number = -1;
};

struct PathAsset {
  std::string name;
  int number = -1;
  bool smooth = false;
  bool closed = false;
  std::vector<std::pair<double, double>> points;
};

class AssetStore {
 public:
  AssetStore() = default;
  ~AssetStore();
  AssetStore(const AssetStore&) = delete;
  AssetStore& operator=(const AssetStore&) = delete;

  // Reads DIR/manifest.json and rasterises its images. Font files are looked up in font_dirs.
  // Returns false (with a message in error()) when the manifest cannot be read at all.
  bool load(const std::string& dir, const std::vector<std::string>& font_dirs);
  const std::string& error() const { return error_; }

  const ImageAsset* image(int number) const;
  const FontAsset* font(int number) const;  // falls back to font 0; null only when there is none
  const SoundAsset* sound(int number) const;
  const EffectAsset* effect(int number) const;
  const PathAsset* path(int number) const;

  // -1 when no asset of that kind has the name.
  int image_number(const std::string& name) const;
  int font_number(const std::string& name) const;
  int sound_number(const std::string& name) const;
  int effect_number(const std::string& name) const;
  int path_number(const std::string& name) const;

  const std::map<int, ImageAsset>& images() const { return images_; }
  const std::map<int, FontAsset>& fonts() const { return fonts_; }
  // The faces that draw what the fonts' own faces lack (Chinese, Japanese, Korean, ...): those
  // of the manifest's "fallback_fonts" found in the font folders, in the manifest's order.
  const std::vector<std::string>& fallback_font_files() const { return fallback_font_files_; }

  // Registers an image made in code (tests, generated art); the store owns the surfaces.
  void add_image(ImageAsset image);

  // The default folders searched for DejaVu font files.
  static std::vector<std::string> default_font_dirs();
  // The asset folder: $CODESWAP_ASSET_DIR, else the folder compiled in.
  static std::string default_dir();

 private:
  std::map<int, ImageAsset> images_;
  std::map<int, FontAsset> fonts_;
  std::map<int, SoundAsset> sounds_;
  std::map<int, EffectAsset> effects_;
  std::map<int, PathAsset> paths_;
  std::map<std::string, int> image_names_, font_names_, sound_names_, effect_names_, path_names_;
  std::vector<std::string> fallback_font_files_;
  std::string error_;
};

}  // namespace platform
