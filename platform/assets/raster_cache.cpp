/*
 * Loads an image file by way of two caches, one in memory and an optional one on disk, both keyed
 * by the file's contents. load_rasterised reads the file, makes the key and looks in memory under
 * a mutex. On a miss, rasterise tries the cache folder through decode, then SDL_image, and stores
 * a new result through encode. Callers receive copies, so the cached surfaces are never handed
 * out.
 */
#include "platform/assets/raster_cache.h"

#include <SDL.h>
#include <SDL_image.h>

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <string_view>

#include "platform/storage/atomic_file.h"

namespace platform {
namespace {

struct SurfaceDeleter {
  void operator()(SDL_Surface* s) const { SDL_FreeSurface(s); }
};
using SurfacePtr = std::unique_ptr<SDL_Surface, SurfaceDeleter>;

// What a cache file starts with; the pixels follow, row after row without padding.
struct CachedHeader {
  char magic[4] = {'C', 'S', 'R', '1'};
  uint32_t format = 0;
  int32_t width = 0;
  int32_t height = 0;
};

// The key is hash, length and version, and contains only characters fit for a file name. A file of
// no bytes gives "cbf29ce484222325-0-" and then the version.
std::string key_of(std::string_view bytes) {
  uint64_t hash = 14695981039346656037ull;  // FNV-1a
  for (unsigned char c : bytes) hash = (hash ^ c) * 1099511628211ull;
  char key[64];
  // The rasteriser's version is part of the key: another version may draw other pixels.
  std::snprintf(key, sizeof key, "%016llx-%zu-%d.%d.%d", static_cast<unsigned long long>(hash),
                bytes.size(), SDL_IMAGE_MAJOR_VERSION, SDL_IMAGE_MINOR_VERSION,
                SDL_IMAGE_PATCHLEVEL);
  return key;
}

// Only the pixels of each row are written, not the padding that pitch may add. A 3 by 2 surface at
// 4 bytes a pixel gives 16 bytes of header and 2 rows of 12, so 40 bytes.
std::string encode(SDL_Surface* s) {
  CachedHeader header;
  header.format = s->format->format;
  header.width = s->w;
  header.height = s->h;
  const size_t row = size_t(s->w) * s->format->BytesPerPixel;
  std::string out(reinterpret_cast<const char*>(&header), sizeof header);
  SDL_LockSurface(s);
  for (int y = 0; y < s->h; ++y)
    out.append(static_cast<const char*>(s->pixels) + size_t(y) * s->pitch, row);
  SDL_UnlockSurface(s);
  return out;
}

SurfacePtr decode(std::string_view bytes) {
  CachedHeader header;
  if (bytes.size() < sizeof header) return nullptr;
  std::memcpy(&header, bytes.data(), sizeof header);
  // The sizes are bounded before a surface is allocated from them, as they come from a file.
  if (std::memcmp(header.magic, CachedHeader{}.magic, 4) != 0 || header.width <= 0 ||
      header.height <= 0 || header.width > 16384 || header.height > 16384)
    return nullptr;
  SurfacePtr s(SDL_CreateRGBSurfaceWithFormat(0, header.width, header.height,
                                              SDL_BITSPERPIXEL(header.format), header.format));
  if (!s) return nullptr;
  const size_t row = size_t(s->w) * s->format->BytesPerPixel;
  // The length must match exactly; a shorter file would make the copy below read past its end.
  if (bytes.size() != sizeof header + row * size_t(s->h)) return nullptr;
  for (int y = 0; y < s->h; ++y)
    std::memcpy(static_cast<char*>(s->pixels) + size_t(y) * s->pitch,
                bytes.data() + sizeof header + row * size_t(y), row);
  return s;
}

// Held through the whole of a miss, so two threads wanting the same art do not both rasterise it;
// loads of other art wait too.
std::mutex cache_mutex;
std::map<std::string, SurfacePtr>& process_cache() {
  static std::map<std::string, SurfacePtr> cache;
  return cache;
}

std::optional<std::filesystem::path> cache_folder() {
  const char* dir = std::getenv("CODESWAP_ART_CACHE");
  if (!dir || !*dir) return std::nullopt;
  return std::filesystem::path(dir);
}

SurfacePtr rasterise(const std::string& key, const std::string& bytes) {
  const auto folder = cache_folder();
  if (folder) {
    // A missing or damaged file is made again; a cache never fails a load.
    std::error_code ec;
    if (std::filesystem::exists(*folder / key, ec))
      if (auto text = read_whole_file(*folder / key))
        if (SurfacePtr s = decode(*text)) return s;
  }
  // SDL reads `bytes` in place, so it must live until the call returns. The final 1 makes
  // SDL_image close the stream, even on failure.
  SurfacePtr s(IMG_Load_RW(SDL_RWFromConstMem(bytes.data(), int(bytes.size())), 1));
  if (s && folder) write_file_atomically(*folder / key, encode(s.get()));
  return s;
}

}  // namespace

SDL_Surface* load_rasterised(const std::string& path) {
  const std::optional<std::string> bytes = read_whole_file(path);
  if (!bytes) {
    IMG_SetError("cannot read %s", path.c_str());
    return nullptr;
  }
  const std::string key = key_of(*bytes);
  std::lock_guard<std::mutex> lock(cache_mutex);
  // A new key starts as a null entry. If rasterising fails it stays null, so the next call tries
  // again.
  SurfacePtr& kept = process_cache()[key];
  if (!kept) kept = rasterise(key, *bytes);
  // The caller frees its surface and may draw on it, so it gets a duplicate.
  return kept ? SDL_DuplicateSurface(kept.get()) : nullptr;
}

}  // namespace platform
