#pragma once
// Drives a headless app from a script: the scene's shared commands (wait, tap, press, move,
// release, drag, wheel, key, answer..., quit) and the app's own:
//   clipboard TEXT | background | settle | screenshot FILE | dump FILE

#include <istream>
#include <string>

#include "platform/scene/scene_script.h"

namespace codeswap {

class AppRuntime;

class HeadlessScript : public platform::SceneScript {
 public:
  explicit HeadlessScript(AppRuntime& runtime);
  // Returns the exit code: 0 when every command ran.
  int run(std::istream& in, const std::string& name) {
    return SceneScript::run(in, name, "codeswap");
  }

 protected:
  bool command(const std::string& name, const std::string& text) override;
  void frame() override;
  bool stopping() const override;

 private:
  AppRuntime& runtime_;
};

}  // namespace codeswap
