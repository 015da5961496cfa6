#include "app/logo.h"

#include "platform/assets/asset_store.h"
#include "platform/particles/particles.h"
#include "platform/scene/scene.h"

namespace codeswap {

void logo::on_create() {
  image = scene().assets().image_number("sp_logo");
  countdown[0] = 10;
}

void logo::on_countdown(int n) {
  if (n != 0) return;
  if (platform::Particles* p = scene().particles()) {
    const int flare = static_cast<int>(platform::ParticleEffect::flare);
    const int large = static_cast<int>(platform::ParticleSize::large);
    p->effect_create(flare, x - 105, y - 10, large, 16777215, true);
    p->effect_create(flare, x - 80, y - 3, large, 16777215, true);
    p->effect_create(flare, x - 58, y - 5, large, 16777215, true);
  }
  countdown[0] = 30;
}

void logo::on_pointer_released() { scene().goto_screen("rm_list"); }

}  // namespace codeswap
