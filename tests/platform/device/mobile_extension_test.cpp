/*
 * Drives DesktopMobileExtension with an in-memory clipboard and an opener that only records, so no
 * mail program starts. Sharing leaves as a mailto URL through the opener, copy and paste go
 * through the clipboard, and neither path may touch the other.
 */
#include "platform/device/mobile_extension.h"

#include <gtest/gtest.h>

namespace {

using platform::DesktopMobileExtension;
using platform::MemoryClipboard;
using platform::RecordingUrlOpener;
using platform::share_mailto_url;

TEST(MobileExtension, ShareOpensAMailWithBothPartsPercentEncoded) {
  struct Case {
    std::string subject, text, url;
  };
  // Letters, digits and - . _ ~ stay as they are, and other bytes become %XX, so the two-byte
  // UTF-8 accent turns into %C3%A9. A space must be %20, as a plus sign in a mailto link stands
  // for itself. Empty parts keep their field names.
  const std::vector<Case> cases = {
      {"Clash Friend", "AB-12.cd_~", "mailto:?subject=Clash%20Friend&body=AB-12.cd_~"},
      {"Q&A = fun?", "#1;+%", "mailto:?subject=Q%26A%20%3D%20fun%3F&body=%231%3B%2B%25"},
      {"a/b:c@d", "x'y\"z", "mailto:?subject=a%2Fb%3Ac%40d&body=x%27y%22z"},
      {"Caf\xc3\xa9", "line\r\nnext", "mailto:?subject=Caf%C3%A9&body=line%0D%0Anext"},
      {"Game Promo", "", "mailto:?subject=Game%20Promo&body="},
      {"", "", "mailto:?subject=&body="},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(share_mailto_url(c.subject, c.text), c.url);
    MemoryClipboard clipboard;
    RecordingUrlOpener opener;
    DesktopMobileExtension extension(clipboard, opener);
    extension.ShareBuildAString(c.subject, c.text);
    EXPECT_EQ(opener.asked, std::vector<std::string>{c.url});
    // The built URL must also pass the opener's own filter, or sharing would be refused.
    EXPECT_TRUE(platform::is_openable_url(c.url));
    EXPECT_EQ(clipboard.text, "");  // sharing leaves the clipboard alone
  }
}

TEST(MobileExtension, CopyAndPasteGoThroughTheClipboard) {
  MemoryClipboard clipboard;
  RecordingUrlOpener opener;
  DesktopMobileExtension extension(clipboard, opener);
  EXPECT_EQ(extension.PasteBuildAString(), "");
  extension.BuildAString("AB-12-CD");
  EXPECT_EQ(clipboard.text, "AB-12-CD");
  // The clipboard changes behind the extension's back here, so paste has to read it anew and not
  // return the text last copied.
  clipboard.text = "pasted by the player";
  EXPECT_EQ(extension.PasteBuildAString(), "pasted by the player");
  EXPECT_TRUE(opener.asked.empty());
}

}  // namespace
