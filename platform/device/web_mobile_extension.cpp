#include <emscripten.h>

#include <string>

#include "platform/device/mobile_extension.h"

namespace platform {
namespace {

// The browser's share sheet; false where the browser has none. A player who closes the sheet
// has chosen not to share: only other failures are told.
// clang-format off
EM_JS(int, share_sheet, (const char* subject, const char* text), {
  if (!navigator.share) return 0;
  const data = {title: UTF8ToString(subject), text: UTF8ToString(text)};
  if (navigator.canShare && !navigator.canShare(data)) return 0;
  navigator.share(data).catch((e) => {
    if (e.name !== "AbortError") console.warn("share: " + e);
  });
  return 1;
});
// clang-format on

class WebMobileExtension final : public MobileExtension {
 public:
  WebMobileExtension(Clipboard& clipboard, UrlOpener& url_opener)
      : desktop_(clipboard, url_opener) {}

  void BuildAString(std::string_view text) override { desktop_.BuildAString(text); }
  std::string PasteBuildAString() override { return desktop_.PasteBuildAString(); }
  // Without a share sheet, a mail to be written, as on the desktop.
  void ShareBuildAString(std::string_view subject, std::string_view text) override {
    if (!share_sheet(std::string(subject).c_str(), std::string(text).c_str()))
      desktop_.ShareBuildAString(subject, text);
  }

 private:
  DesktopMobileExtension desktop_;
};

}  // namespace

std::unique_ptr<MobileExtension> make_system_mobile_extension(Clipboard& clipboard,
                                                              UrlOpener& url_opener) {
  return std::make_unique<WebMobileExtension>(clipboard, url_opener);
}

}  // namespace platform
