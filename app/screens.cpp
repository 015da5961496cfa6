#include "app/screens.h"

#include "app/start_splash.h"
#include "platform/scene/scene.h"

namespace codeswap {

void add_screens(platform::Scene& scene) {
  using platform::Scene;
  scene.add_screen({"rm_start", [](Scene& s) { s.create<start_splash>(0, 0, -9999); }, nullptr});
  for (const char* name : {"rm_list", "rm_giveaway", "rm_yourgames", "rm_config"})
    scene.add_screen({name, nullptr, nullptr});
}

}  // namespace codeswap
