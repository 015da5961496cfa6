#pragma once
// The three calls the app makes to the phone's own code: copy a text, read the clipboard, share a
// subject and a text. A phone build supplies its own; the desktop one below uses the clipboard and
// shares by opening a mail to be written.

#include <memory>
#include <string>
#include <string_view>

#include "platform/device/clipboard.h"
#include "platform/device/url_opener.h"

namespace platform {

class MobileExtension {
 public:
  virtual ~MobileExtension() = default;
  virtual void BuildAString(std::string_view text) = 0;  // copy to the clipboard
  virtual std::string PasteBuildAString() = 0;           // the clipboard's text
  virtual void ShareBuildAString(std::string_view subject, std::string_view text) = 0;
};

class DesktopMobileExtension final : public MobileExtension {
 public:
  DesktopMobileExtension(Clipboard& clipboard, UrlOpener& url_opener)
      : clipboard_(clipboard), url_opener_(url_opener) {}

  void BuildAString(std::string_view text) override;
  std::string PasteBuildAString() override;
  // Opens "mailto:?subject=...&body=..." in the mail program.
  void ShareBuildAString(std::string_view subject, std::string_view text) override;

 private:
  Clipboard& clipboard_;
  UrlOpener& url_opener_;
};

// The build's own: the desktop's above; in a page, the browser's share sheet where it has one.
std::unique_ptr<MobileExtension> make_system_mobile_extension(Clipboard& clipboard,
                                                              UrlOpener& url_opener);

// Every byte except the unreserved ones (letters, digits, "-", ".", "_", "~") as %XX.
std::string percent_encode(std::string_view text);
std::string share_mailto_url(std::string_view subject, std::string_view text);

}  // namespace platform
