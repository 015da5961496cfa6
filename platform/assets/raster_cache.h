#pragma once
// Rasterised art, made once per process and, where a cache folder is set
// ($CODESWAP_ART_CACHE, as the tests do), once for every process that shares the folder.
// An image is keyed by its file's bytes, so an edited SVG is rasterised again.

#include <string>

struct SDL_Surface;

namespace platform {

// A new surface (owned by the caller) holding the image at `path`, or null with SDL_image's
// error set when it cannot be loaded.
SDL_Surface* load_rasterised(const std::string& path);

}  // namespace platform
