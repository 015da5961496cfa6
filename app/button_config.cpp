/*
 * Looks up its picture by name when created, and leads to rm_config when held.
 */
#include "app/button_config.h"

#include "platform/assets/asset_store.h"
#include "platform/scene/scene.h"

namespace codeswap {

void button_config::on_create() { image = scene().assets().image_number("sp_button_config"); }

void button_config::on_pointer_held() { scene().goto_screen("rm_config"); }

}  // namespace codeswap
