#include <emscripten.h>

#include "platform/device/url_opener.h"

namespace platform {
namespace {

// A new tab that cannot reach back into the app's page.
// clang-format off
EM_JS(int, open_tab, (const char* url), {
  window.open(UTF8ToString(url), "_blank", "noopener");
  return 1;
});
// clang-format on

class WebUrlOpener final : public UrlOpener {
 public:
  bool open(std::string_view url) override {
    if (!is_openable_url(url)) return refuse_url(url);
    return open_tab(std::string(url).c_str()) != 0;
  }
};

}  // namespace

std::unique_ptr<UrlOpener> make_system_url_opener() { return std::make_unique<WebUrlOpener>(); }

}  // namespace platform
