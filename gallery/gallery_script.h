#pragma once
// Drives a headless gallery from a script: the scene's shared commands (wait, tap, press, move,
// release, drag, wheel, key, answer..., quit) and those the app's scripts add, so that one
// script runs on both:
//   clipboard TEXT | background | settle | screenshot FILE | dump FILE
// The gallery sends no requests, so settle has nothing to wait for.

#include <istream>
#include <string>

#include "platform/scene/scene_script.h"

namespace gallery {

class GalleryRuntime;

class GalleryScript : public platform::SceneScript {
 public:
  explicit GalleryScript(GalleryRuntime& runtime);
  // Returns the exit code: 0 when every command ran, 2 at a line it could not run.
  int run(std::istream& in, const std::string& name) {
    return SceneScript::run(in, name, "codeswap");
  }

 protected:
  bool command(const std::string& name, const std::string& text) override;
  void frame() override;

 private:
  GalleryRuntime& runtime_;
};

}  // namespace gallery
