#pragma once
// The shipped art and fonts, loaded once per test program: the control tests all draw with
// them, and loading them again for every test would rasterise the art again each time.

#include <memory>

#include "platform/assets/asset_store.h"

namespace ui {

inline const platform::AssetStore& shared_assets() {
  static const std::unique_ptr<platform::AssetStore> store = [] {
    auto s = std::make_unique<platform::AssetStore>();
    s->load(platform::AssetStore::default_dir(), platform::AssetStore::default_font_dirs());
    return s;
  }();
  return *store;
}

}  // namespace ui
