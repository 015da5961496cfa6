#pragma once
// What the gallery is run with: where its art and fonts are, the frame rate and window scale,
// and for headless runs the frames, the screenshot or the script.

#include <string>

namespace gallery {

struct GallerySettings {
  std::string asset_dir;  // "" the default asset folder
  std::string font_dir;   // searched before the system's font folders
  int frame_rate = 30;
  double scale = 0;  // window scale; 0 fits the desktop

  bool headless = false;
  int frames = 0;          // headless: frames to run when there is no script
  std::string screenshot;  // headless: PNG of the last frame
  std::string script;      // headless: a script file, or "-" for standard input
};

}  // namespace gallery
