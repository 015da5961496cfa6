#include <emscripten.h>

#include "platform/storage/folder_sync.h"

namespace platform {
namespace {

// One write to IndexedDB at a time; writes asked for meanwhile are folded into one more.
// clang-format off
EM_JS(void, sync_to_indexeddb, (), {
  const state = Module.codeswapSync || (Module.codeswapSync = {running: false, again: false});
  if (state.running) { state.again = true; return; }
  state.running = true;
  FS.syncfs(false, (error) => {
    if (error) console.warn("cannot store the data folder: " + error);
    state.running = false;
    if (state.again) { state.again = false; _codeswap_sync_again(); }
  });
});
// clang-format on

}  // namespace

void sync_folder(const std::filesystem::path&) { sync_to_indexeddb(); }

}  // namespace platform

extern "C" EMSCRIPTEN_KEEPALIVE void codeswap_sync_again() { platform::sync_folder({}); }
