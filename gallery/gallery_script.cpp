#include "gallery/gallery_script.h"

#include <fstream>

#include "gallery/gallery_dump.h"
#include "gallery/gallery_runtime.h"

namespace gallery {

GalleryScript::GalleryScript(GalleryRuntime& runtime)
    : SceneScript(runtime.scene(), &runtime.dialogs()), runtime_(runtime) {}

void GalleryScript::frame() { runtime_.frame(); }

bool GalleryScript::command(const std::string& name, const std::string& text) {
  if (name == "clipboard") {
    runtime_.clipboard = text;
  } else if (name == "background") {
    // A minute away: time passes without frames; the gallery has nothing to check on return.
    runtime_.pass_time(60);
    frames(1);
  } else if (name == "settle") {
    // No requests to wait for.
  } else if (name == "screenshot") {
    if (text.empty()) return fail("screenshot needs a file");
    if (!runtime_.screenshot(text)) return fail("cannot write " + text);
  } else if (name == "dump") {
    if (text.empty()) return fail("dump needs a file");
    std::ofstream out(text);
    if (!out) return fail("cannot write " + text);
    out << gallery_dump(runtime_).dump(2) << "\n";
  } else {
    return SceneScript::command(name, text);
  }
  return true;
}

}  // namespace gallery
