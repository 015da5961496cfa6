/*
 * Runs a table of URLs past the filter that decides what may be handed to the system. The
 * recording opener gets the whole table, while the real one gets only the URLs that must be
 * refused, since an accepted one would start a browser or mail program.
 */
#include "platform/device/url_opener.h"

#include <gtest/gtest.h>

namespace {

using platform::RecordingUrlOpener;
using platform::SdlUrlOpener;

TEST(UrlOpener, OpensOnlyWebAndMailLinks) {
  struct Case {
    std::string url;
    bool opened;
  };
  const std::vector<Case> cases = {
      {"http://example.com", true},
      {"https://play.example.com/game?id=7&ref=a=b#top", true},
      {"HTTPS://EXAMPLE.COM/", true},
      {"http://user@example.com:8080/x", true},
      {"mailto:?subject=Game%20Friend&body=AB-12", true},
      {"mailto:someone@example.com", true},
      {"file:///etc/passwd", false},
      {"FILE:///C:/Windows/system32/calc.exe", false},
      {"javascript:alert(1)", false},
      {"JavaScript:alert(document.cookie)", false},
      {"data:text/html,<script>alert(1)</script>", false},
      {"vbscript:msgbox", false},
      {"ftp://example.com/file", false},
      {"steam://run/123", false},
      {"httpx://example.com", false},
      {"relative/path.html", false},
      {"/absolute/path", false},
      {"www.example.com", false},
      {"//example.com/no-scheme", false},
      {"", false},
      {"http:", false},
      {"http:/example.com", false},
      {"http://", false},
      {"https:///path-without-host", false},
      {"http://:80/", false},
      {" http://example.com", false},
      {"-http://example.com", false},
      {"http://example.com\nfile:///etc/passwd", false},
      {"http://example.com/\x7f", false},
  };
  RecordingUrlOpener recorder;
  SdlUrlOpener real;
  for (const Case& c : cases) {
    EXPECT_EQ(recorder.open(c.url), c.opened) << '"' << c.url << '"';
    // The real opener refuses the same URLs before it reaches the system.
    if (!c.opened) {
      EXPECT_FALSE(real.open(c.url)) << '"' << c.url << '"';
    }
  }
  // The recorder notes refused URLs too, in call order, so its list lines up with the table index
  // by index.
  ASSERT_EQ(recorder.asked.size(), cases.size());
  for (std::size_t i = 0; i < cases.size(); ++i) EXPECT_EQ(recorder.asked[i], cases[i].url);
}

}  // namespace
