// The app opens only web pages: a game's or a promotion's address from the service that names
// a file, a program's own scheme or a script is not handed to the desktop.
#include <gtest/gtest.h>

#include "app_fixture.h"
#include "platform/device/url_opener.h"
#include "platform/scene/scene.h"

namespace codeswap {
namespace {

class UrlOpeningTest : public AppTest {
 protected:
  void open_promotion(const std::string& url) {
    service.answer(
        "GetList",
        R"({"data":[{"idd":"0","game":"Spotlight","keytype":"Promo","totalcodes":0,"url":")" + url +
            R"(","noreciprocal":"0","nouniversal":"0"}]})");
    start_app();
    settle_frame();
    frames(40);
    scene().input().press_pointer(384, 200);  // the promotion's row
    frames(1);
    scene().input().release_pointer(384, 200);
    frames(3);
  }
};

TEST_F(UrlOpeningTest, OnlyWebAddressesAreOpened) {
  struct Case {
    const char* url;
    bool opened;
  } cases[] = {{"https://promo.test/", true}, {"HTTP://promo.test/a", true},
               {"file:///etc/passwd", false}, {"javascript:alert(1)", false},
               {"steam://run/12", false},     {"promo.test/no-scheme", false}};
  for (const Case& c : cases) {
    open_promotion(c.url);
    const auto& asked = runtime->recorded_urls()->asked;
    EXPECT_EQ(asked.size(), c.opened ? 1u : 0u) << c.url;
    runtime.reset();
  }
}

}  // namespace
}  // namespace codeswap
