#include "app/waiting.h"

#include "app/app.h"
#include "platform/assets/asset_store.h"
#include "platform/particles/particles.h"
#include "platform/scene/scene.h"

namespace codeswap {

void waiting::on_create() { image = scene().assets().image_number("sp_waiting"); }

void end_spinners() {
  App& a = app();
  platform::Scene& s = *a.services.scene;
  for (waiting* w : s.all<waiting>()) {
    if (a.services.particles)
      a.services.particles->effect_create(static_cast<int>(platform::ParticleEffect::rising_smoke), w->x,
                                          w->y, static_cast<int>(platform::ParticleSize::large), 4235519, true);
    s.destroy(w);
  }
}

}  // namespace codeswap
