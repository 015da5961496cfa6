#include "app/no_codes.h"

#include "platform/assets/asset_store.h"
#include "platform/scene/scene.h"

namespace codeswap {

void no_codes::on_create() { image = scene().assets().image_number("sp_no_codes"); }

}  // namespace codeswap
