/*
 * Bridges the browser's asynchronous clipboard to synchronous calls through one string shared by
 * the process. Constructing a WebClipboard installs the page's listeners, whose reads arrive later
 * through codeswap_clipboard_seen(). set_text() changes the same string at once, so get_text()
 * sees a copy before the browser has finished writing it.
 */
#include "platform/device/web_clipboard.h"

#include <emscripten.h>

namespace platform {

// The last text the page saw on the clipboard or put there.
std::string& seen_text() {
  static std::string text;
  return text;
}

namespace {

// clang-format off
EM_JS(void, watch_clipboard, (), {
  const read = () => {
    if (!navigator.clipboard || !navigator.clipboard.readText) return;
    navigator.clipboard.readText().then((text) => {
      Module.ccall("codeswap_clipboard_seen", null, ["string"], [text]);
    }, () => {});
  };
  window.addEventListener("pointerdown", read, true);
  window.addEventListener("focus", read);
  read();
});

EM_JS(void, write_clipboard, (const char* text), {
  const value = UTF8ToString(text);
  if (navigator.clipboard && navigator.clipboard.writeText)
    navigator.clipboard.writeText(value).catch((e) => console.warn("clipboard: " + e));
});
// clang-format on

}  // namespace

WebClipboard::WebClipboard() { watch_clipboard(); }

std::string WebClipboard::get_text() { return seen_text(); }

bool WebClipboard::set_text(std::string_view text) {
  seen_text() = std::string(text);
  write_clipboard(seen_text().c_str());
  return true;
}

std::unique_ptr<Clipboard> make_system_clipboard() { return std::make_unique<WebClipboard>(); }

}  // namespace platform

// Module.ccall() finds this by its C name, and EMSCRIPTEN_KEEPALIVE stops the linker from dropping
// it.
extern "C" EMSCRIPTEN_KEEPALIVE void codeswap_clipboard_seen(const char* text) {
  platform::seen_text() = text;
}
