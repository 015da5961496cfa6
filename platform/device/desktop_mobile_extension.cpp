/*
 * Makes the desktop MobileExtension, which keeps references to the clipboard and opener, so both
 * must outlive it.
 */
#include "platform/device/mobile_extension.h"

namespace platform {

std::unique_ptr<MobileExtension> make_system_mobile_extension(Clipboard& clipboard,
                                                              UrlOpener& url_opener) {
  return std::make_unique<DesktopMobileExtension>(clipboard, url_opener);
}

}  // namespace platform
