/*
 * Puts the gallery switch on the command line and copies the run settings for the gallery, whose
 * exit code is returned.
 */
#include "app/gallery_handover.h"

#include <CLI/CLI.hpp>

#include "app/app_settings.h"
#include "gallery/gallery_runner.h"

namespace codeswap {

// CLI11 keeps a reference to the flag's variable and writes it while parsing, so settings must
// outlive the parse.
void add_gallery_flag(CLI::App& cli, AppSettings& settings) {
  cli.add_flag("--gallery", settings.gallery,
               "show the toolkit's gallery of controls instead of the app");
}

int run_gallery_instead(const AppSettings& s) {
  gallery::GallerySettings g;
  g.asset_dir = s.asset_dir;
  g.font_dir = s.font_dir;
  g.frame_rate = s.frame_rate;
  g.scale = s.scale;
  g.headless = s.headless;
  g.frames = s.frames;
  g.screenshot = s.screenshot;
  g.script = s.script;
  return gallery::run_gallery(g);
}

}  // namespace codeswap
