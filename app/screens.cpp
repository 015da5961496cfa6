#include "app/screens.h"

#include "app/control.h"
#include "app/saveload.h"
#include "app/start_splash.h"
#include "platform/scene/scene.h"

namespace codeswap {

void add_screens(platform::Scene& scene) {
  using platform::Scene;
  // The controller comes first on every screen, so its start-up runs before anything else.
  scene.add_screen({"rm_start",
                    [](Scene& s) {
                      s.create<control>(0, 0);
                      s.create<start_splash>(0, 0, -9999);
                    },
                    [](Scene&) { start_request("GetList"); }});
  for (const char* name : {"rm_list", "rm_giveaway", "rm_yourgames", "rm_config"})
    scene.add_screen({name, [](Scene& s) { s.create<control>(0, 0); }, nullptr});
}

}  // namespace codeswap
