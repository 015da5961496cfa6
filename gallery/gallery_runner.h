#pragma once
// Starts SDL and runs the gallery: in a window paced at the frame rate, or headless in virtual
// time (a number of frames and a screenshot, or a script). Returns the process's exit code.

#include "gallery/gallery_settings.h"

namespace gallery {

int run_gallery(const GallerySettings& settings);

}  // namespace gallery
