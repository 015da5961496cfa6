// Toasts, and the clipboard and key-button operations the game screen uses.
#include <gtest/gtest.h>

#include "app/clipboard.h"
#include "app/clipboard_operations.h"
#include "app_fixture.h"
#include "platform/device/clipboard.h"
#include "platform/assets/asset_store.h"
#include "platform/render/recording_renderer.h"
#include "platform/scene/scene.h"
#include "ui/core/ui_defaults.h"

namespace codeswap {
namespace {

class ToastTest : public AppTest {
 protected:
  void SetUp() override {
    AppTest::SetUp();
    start_app();
  }
  // Puts a bare control named as the key button into the running scene. The operations under test
  // get no pointer to it, so they have to find it there themselves.
  ui::ui_defaults* key_button() {
    auto* b = scene().create<ui::ui_defaults>(0, 0);
    b->uiControlName = "buttonkey";
    b->uiFont = 6;
    return b;
  }
};

TEST_F(ToastTest, AToastRisesTwoPixelsAFrameAndEndsAfterAbout300Frames) {
  clipboard* t = show_toast("CODE PASTED", 420);
  EXPECT_DOUBLE_EQ(t->x, scene().width() / 2.0);
  // The id is copied while the toast lives, because t must not be read once the toast has gone.
  // That is why exists(id) is asked again after the frame, before t->y is used.
  const platform::InstanceId id = t->id;
  int lived = 0;
  double last_y = 420;
  // The limit of 1000 frames makes a toast that never ends fail the test instead of hanging it.
  while (scene().exists(id) && lived < 1000) {
    frames(1);
    ++lived;
    if (scene().exists(id)) {
      EXPECT_DOUBLE_EQ(t->y, last_y - 2);
      last_y = t->y;
    }
  }
  EXPECT_NEAR(lived, 300, 3);
}

TEST_F(ToastTest, CopyAndPasteUseTheClipboardWithTheirToasts) {
  clipboard_copy("AB-12", 500);
  EXPECT_EQ(runtime->memory_clipboard()->text, "AB-12");
  EXPECT_EQ(toasts(), std::vector<std::string>{"CODE COPIED TO CLIPBOARD"});
  // Set behind the program's back, so the paste must read the clipboard itself and not a
  // remembered copy.
  runtime->memory_clipboard()->text = "ZZ-9";
  EXPECT_EQ(clipboard_paste(420), "ZZ-9");
  EXPECT_EQ(toasts(), (std::vector<std::string>{"CODE COPIED TO CLIPBOARD", "CODE PASTED"}));
}

TEST_F(ToastTest, AnInvalidCodeClearsTheKeyAndReplacesEveryToast) {
  ui::ui_defaults* button = key_button();
  show_toast("CODE PASTED", 420);
  // The space makes the code invalid: the key falls back to "0" and the button to its prompt.
  state().key = "AB 12";
  string_is_code(state().key, 420);
  EXPECT_EQ(state().key, "0");
  EXPECT_EQ(button->uiTextValue, "PASTE CODE");
  // The replaced toast is counted only after a frame, which lets it leave the scene.
  frames(1);
  EXPECT_EQ(toasts(), std::vector<std::string>{"CODE PASTED IS NOT VALID"});

  // Letters of both cases, digits, hyphen and full stop pass, and the key then stays as it was.
  state().key = "AB-12.cd";
  string_is_code(state().key, 420);
  EXPECT_EQ(state().key, "AB-12.cd");
  EXPECT_EQ(button->uiTextValue, "AB-12.cd");
}

TEST_F(ToastTest, WithoutAKeyButtonTheOperationsChangeOnlyTheKeyAndToasts) {
  state().key = "bad code";
  string_is_code(state().key, 420);
  // show_key only displays: the key must remain "0" and not become "ABC", and the absent button
  // must do no harm.
  show_key("ABC");
  EXPECT_EQ(state().key, "0");
  frames(1);
  EXPECT_EQ(toasts(), std::vector<std::string>{"CODE PASTED IS NOT VALID"});
}

TEST_F(ToastTest, ShowKeyPicksASmallerFontForLongCodes) {
  ui::ui_defaults* button = key_button();
  // The lengths sit on both sides of each limit: up to 26 characters keep font 6, 27 to 32 take
  // font 7, and 33 or more take font 8.
  struct Case {
    size_t length;
    int font;
  } cases[] = {{26, 6}, {27, 7}, {32, 7}, {33, 8}, {40, 8}};
  for (const Case& c : cases) {
    // Put back before each case, so that a font left by the case before cannot pass for a fresh
    // choice.
    button->uiFont = 6;
    show_key(std::string(c.length, 'A'));
    EXPECT_EQ(button->uiFont, c.font) << c.length;
    EXPECT_EQ(button->uiTextValue.size(), c.length);
  }
}

TEST_F(ToastTest, ShowKeyCountsCharactersNotBytes) {
  ui::ui_defaults* button = key_button();
  const auto times = [](const std::string& c, int n) {
    std::string out;
    for (int i = 0; i < n; ++i) out += c;
    return out;
  };
  // Byte counts would choose wrongly here: 26 two-byte characters are 52 bytes but keep font 6,
  // and 30 three-byte ones are 90 bytes but take font 7, not 8.
  struct Case {
    std::string text;
    int font;
  } cases[] = {
      {times("\xC3\xA9", 26), 6}, {times("\xE6\x97\xA5", 30), 7}, {times("\xC3\xA9", 33), 8}};
  for (const Case& c : cases) {
    button->uiFont = 6;
    show_key(c.text);
    EXPECT_EQ(button->uiFont, c.font) << c.text;
  }
}

// Needs no running app: a scene of its own draws into a recording renderer, and the recorded calls
// are examined.
TEST(ToastDrawing, PlateThenAGreyToWhiteCaptionAtTheToastsOpacity) {
  platform::AssetStore assets;
  ASSERT_TRUE(assets.load(platform::AssetStore::default_dir(), {}));
  platform::FixedWidthMetrics metrics;
  platform::RecordingRenderer renderer(assets, metrics);
  platform::Scene scene(renderer);
  clipboard* t = scene.create<clipboard>(384, 420);
  t->textclipboard = "CODE UPDATED";
  scene.frame();
  const auto images = renderer.images();
  const auto texts = renderer.texts();
  ASSERT_EQ(images.size(), 1u);
  ASSERT_EQ(texts.size(), 1u);
  EXPECT_EQ(images[0].image, assets.image_number("sp_clipboard"));
  // Compared with the toast's own opacity after the frame, so plate and caption must fade together
  // whatever the fade's speed.
  EXPECT_DOUBLE_EQ(images[0].alpha, t->toast_alpha);
  EXPECT_EQ(texts[0].text, "CODE UPDATED");
  EXPECT_EQ(texts[0].font, assets.font_number("font_ui_narrow"));
  EXPECT_EQ(texts[0].halign, platform::HAlign::center);
  EXPECT_DOUBLE_EQ(texts[0].y, t->y - 10);
  // Grey is 128 in each channel and white 255, so both numbers read the same in RGB and BGR order.
  EXPECT_EQ(texts[0].colours[0], 8421504);
  EXPECT_EQ(texts[0].colours[3], 16777215);
  EXPECT_DOUBLE_EQ(texts[0].alpha, t->toast_alpha);
}

}  // namespace
}  // namespace codeswap
