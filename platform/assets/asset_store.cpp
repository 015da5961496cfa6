#include "platform/assets/asset_store.h"

#include <SDL.h>
#include <SDL_image.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <mutex>
#include <nlohmann/json.hpp>
#include <sstream>

#include "platform/assets/raster_cache.h"
#include "platform/device/debug_log.h"

namespace platform {
namespace {

using nlohmann::json;

// Bounding box of the pixels whose alpha is not zero.
void grow_opaque_box(SDL_Surface* surface, PixelBox& box) {
  SDL_Surface* rgba = SDL_ConvertSurfaceFormat(surface, SDL_PIXELFORMAT_RGBA32, 0);
  if (!rgba) return;
  SDL_LockSurface(rgba);
  for (int y = 0; y < rgba->h; ++y) {
    const auto* row = static_cast<const uint8_t*>(rgba->pixels) + y * rgba->pitch;
    for (int x = 0; x < rgba->w; ++x) {
      if (row[x * 4 + 3] == 0) continue;
      if (box.right < box.left) {
        box = PixelBox{x, y, x, y};
      } else {
        box.left = std::min(box.left, x);
        box.top = std::min(box.top, y);
        box.right = std::max(box.right, x);
        box.bottom = std::max(box.bottom, y);
      }
    }
  }
  SDL_UnlockSurface(rgba);
  SDL_FreeSurface(rgba);
}

// The files below `dir` by name (the first found of each name), listed once per process: the
// system's font folders hold thousands of files, and every store loaded looks in them.
const std::map<std::string, std::string>& files_below(const std::string& dir) {
  namespace fs = std::filesystem;
  static std::mutex mutex;
  static std::map<std::pair<std::string, fs::file_time_type>, std::map<std::string, std::string>>
      listings;
  std::error_code time_error;
  // A folder whose own entries changed is listed again.
  const auto changed = fs::last_write_time(dir, time_error);
  std::lock_guard<std::mutex> lock(mutex);
  auto [it, fresh] = listings.try_emplace({dir, changed});
  if (fresh) {
    std::error_code ec;
    for (auto f = fs::recursive_directory_iterator(dir, ec); !ec && f != fs::end(f);
         f.increment(ec))
      it->second.try_emplace(f->path().filename().string(), f->path().string());
  }
  return it->second;
}

std::string find_font(const std::string& file, const std::vector<std::string>& dirs) {
  namespace fs = std::filesystem;
  if (file.empty()) return "";
  if (fs::path(file).is_absolute()) return fs::exists(file) ? file : "";
  for (const auto& dir : dirs) {
    const auto& files = files_below(dir);
    if (auto f = files.find(file); f != files.end()) return f->second;
  }
  return "";
}

template <class T>
void index_by_name(std::map<std::string, int>& names, const std::map<int, T>& assets) {
  names.clear();
  for (const auto& [number, asset] : assets) names[asset.name] = number;
}

int lookup(const std::map<std::string, int>& names, const std::string& name) {
  auto it = names.find(name);
  return it == names.end() ? -1 : it->second;
}

template <class T>
const T* find_number(const std::map<int, T>& assets, int number) {
  auto it = assets.find(number);
  return it == assets.end() ? nullptr : &it->second;
}

}  // namespace

AssetStore::~AssetStore() {
  for (auto& [number, image] : images_)
    for (SDL_Surface* s : image.frames) SDL_FreeSurface(s);
}

bool AssetStore::load(const std::string& dir, const std::vector<std::string>& font_dirs) {
  std::ifstream in(dir + "/manifest.json");
  if (!in) {
    error_ = "cannot read " + dir + "/manifest.json";
    return false;
  }
  std::stringstream text;
  text << in.rdbuf();
  const json manifest = json::parse(text.str(), nullptr, false);
  if (!manifest.is_object()) {
    error_ = dir + "/manifest.json is not a JSON object";
    return false;
  }
  const auto list = [&](const char* key) {
    const json& v = manifest.contains(key) ? manifest[key] : json::array();
    return v.is_array() ? v : json::array();
  };

  for (const json& e : list("images")) {
    if (!e.is_object()) continue;
    ImageAsset image;
    image.name = e.value("name", "");
    image.number = e.value("number", -1);
    if (image.number < 0) continue;
    if (e.contains("origin") && e["origin"].is_array() && e["origin"].size() == 2) {
      image.origin_x = e["origin"][0].get<double>();
      image.origin_y = e["origin"][1].get<double>();
    }
    for (const json& f : e.value("frames", json::array())) {
      if (!f.is_string()) continue;
      const std::string path = dir + "/" + f.get<std::string>();
      SDL_Surface* surface = load_rasterised(path);
      if (!surface) {
        debug_log().warn("assets: cannot load " + path + ": " + IMG_GetError());
        continue;
      }
      if (image.frames.empty()) {
        image.width = surface->w;
        image.height = surface->h;
      }
      grow_opaque_box(surface, image.opaque_box);
      image.frames.push_back(surface);
    }
    add_image(std::move(image));
  }
  for (const json& e : list("fonts")) {
    if (!e.is_object() || e.value("number", -1) < 0) continue;
    FontAsset font{e.value("name", ""), e.value("number", -1), "", e.value("size", 24)};
    font.file = find_font(e.value("file", ""), font_dirs);
    if (font.file.empty())
      debug_log().warn("assets: font file " + e.value("file", "") + " of " + font.name +
                       " not found");
    fonts_[font.number] = font;
  }
  for (const json& e : list("fallback_fonts")) {
    const std::string file = e.is_string() ? find_font(e.get<std::string>(), font_dirs) : "";
    if (!file.empty()) fallback_font_files_.push_back(file);
  }
  if (fallback_font_files_.empty() && !list("fallback_fonts").empty())
    debug_log().warn("assets: no fallback font found; characters the fonts lack draw as boxes");
  for (const json& e : list("sounds")) {
    if (!e.is_object() || e.value("number", -1) < 0) continue;
    SoundAsset sound{e.value("name", ""), e.value("number", -1), e.value("synth", ""), ""};
    if (e.contains("file") && e["file"].is_string())
      sound.file = dir + "/" + e["file"].get<std::string>();
    sounds_[sound.number] = sound;
  }
  for (const json& e : list("effects")) {
    if (!e.is_object() || e.value("number", -1) < 0) continue;
    effects_[e.value("number", -1)] = EffectAsset{e.value("name", ""), e.value("number", -1)};
  }
  for (const json& e : list("paths")) {
    if (!e.is_object() || e.value("number", -1) < 0) continue;
    PathAsset path{e.value("name", ""),
                   e.value("number", -1),
                   e.value("smooth", false),
                   e.value("closed", false),
                   {}};
    for (const json& p : e.value("points", json::array()))
      if (p.is_array() && p.size() == 2 && p[0].is_number() && p[1].is_number())
        path.points.emplace_back(p[0].get<double>(), p[1].get<double>());
    paths_[path.number] = path;
  }
  index_by_name(font_names_, fonts_);
  index_by_name(sound_names_, sounds_);
  index_by_name(effect_names_, effects_);
  index_by_name(path_names_, paths_);
  return true;
}

void AssetStore::add_image(ImageAsset image) {
  auto old = images_.find(image.number);
  if (old != images_.end())
    for (SDL_Surface* s : old->second.frames) SDL_FreeSurface(s);
  image_names_[image.name] = image.number;
  images_[image.number] = std::move(image);
}

const ImageAsset* AssetStore::image(int number) const { return find_number(images_, number); }
const FontAsset* AssetStore::font(int number) const {
  if (const FontAsset* f = find_number(fonts_, number)) return f;
  return find_number(fonts_, 0);
}
const SoundAsset* AssetStore::sound(int number) const { return find_number(sounds_, number); }
const EffectAsset* AssetStore::effect(int number) const { return find_number(effects_, number); }
const PathAsset* AssetStore::path(int number) const { return find_number(paths_, number); }

int AssetStore::image_number(const std::string& name) const { return lookup(image_names_, name); }
int AssetStore::font_number(const std::string& name) const { return lookup(font_names_, name); }
int AssetStore::sound_number(const std::string& name) const { return lookup(sound_names_, name); }
int AssetStore::effect_number(const std::string& name) const { return lookup(effect_names_, name); }
int AssetStore::path_number(const std::string& name) const { return lookup(path_names_, name); }

std::vector<std::string> AssetStore::default_font_dirs() {
  std::vector<std::string> dirs;
  if (const char* d = std::getenv("CODESWAP_FONT_DIR")) dirs.emplace_back(d);
  dirs.emplace_back("/usr/share/fonts/truetype/dejavu");
  dirs.emplace_back("/usr/share/fonts");
  return dirs;
}

std::string AssetStore::default_dir() {
  if (const char* d = std::getenv("CODESWAP_ASSET_DIR")) return d;
  // An installed program finds its art beside its own folder: PREFIX/bin and PREFIX/share/codeswap.
  if (char* base = SDL_GetBasePath()) {
    const std::filesystem::path installed =
        std::filesystem::path(base) / ".." / "share" / "codeswap";
    SDL_free(base);
    std::error_code error;
    if (std::filesystem::exists(installed / "manifest.json", error))
      return std::filesystem::weakly_canonical(installed, error).string();
  }
#ifdef CODESWAP_DEFAULT_ASSET_DIR
  return CODESWAP_DEFAULT_ASSET_DIR;
#else
  return "assets";
#endif
}

}  // namespace platform
