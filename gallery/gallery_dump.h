#pragma once
// A JSON picture of a running gallery, for scripts and tests: the page shown, every instance
// with its box and the fields an owner reads, the platform dialogs that wait for an answer,
// the clipboard and every notification heard so far.

#include <nlohmann/json.hpp>

namespace gallery {

class GalleryRuntime;

nlohmann::json gallery_dump(GalleryRuntime& runtime);

}  // namespace gallery
