#include "ui/core/ui_image.h"

#include <gtest/gtest.h>

#include <vector>

#include "platform/assets/asset_store.h"
#include "platform/audio/audio.h"
#include "platform/device/colour.h"
#include "platform/render/recording_renderer.h"
#include "platform/scene/scene.h"
#include "tests/ui/shared_assets.h"

namespace ui {
namespace {

using namespace platform::colours;

using platform::ImageDraw;

class ImageReceiver : public platform::Instance {
 public:
  using Base = platform::Instance;
  static constexpr std::string_view kind_name = "image_test_receiver";
  std::vector<InstanceId> heard;
  void on_user(int, InstanceId other) override { heard.push_back(other); }
};

class ImageTest : public ::testing::Test {
 protected:
  ImageTest() : renderer(shared_assets(), metrics), scene(renderer) {
    scene.set_audio(&audio);
    picture = shared_assets().image_number("sp_addcopy");
    other_picture = shared_assets().image_number("sp_ui_gauge");
  }

  // A 200 by 100 image at (100, 100).
  ui_image* make_image() {
    ui_image* i = scene.create<ui_image>(100, 100);
    i->uiSprite = picture;
    i->uiSetWidth = 200;
    i->uiSetHeight = 100;
    return i;
  }
  std::vector<ImageDraw> draw_frame() {
    renderer.forget();
    scene.frame();
    return renderer.images();
  }
  void expect_covers_box(const ImageDraw& d, int image, double dx = 0) {
    const platform::ImageAsset* a = shared_assets().image(image);
    ASSERT_NE(a, nullptr);
    EXPECT_EQ(d.image, image);
    EXPECT_DOUBLE_EQ(d.xscale, 200.0 / a->width);
    EXPECT_DOUBLE_EQ(d.yscale, 100.0 / a->height);
    EXPECT_DOUBLE_EQ(d.x, 100 + dx + a->origin_x * d.xscale);
    EXPECT_DOUBLE_EQ(d.y, 100 + dx + a->origin_y * d.yscale);
  }

  platform::FixedWidthMetrics metrics{10, 20};
  platform::RecordingRenderer renderer;
  platform::Scene scene;
  platform::RecordingAudio audio;
  int picture = -1, other_picture = -1;
};

TEST_F(ImageTest, DrawsTheImageStretchedOverTheBoxWithNoFace) {
  ASSERT_GE(picture, 0);
  make_image();
  const std::vector<ImageDraw> drawn = draw_frame();
  ASSERT_EQ(drawn.size(), 1u);
  expect_covers_box(drawn[0], picture);
  EXPECT_EQ(drawn[0].tint, kWhite);
  EXPECT_DOUBLE_EQ(drawn[0].alpha, 1);
  EXPECT_TRUE(renderer.shapes().empty()) << "no face, no shadow";
}

TEST_F(ImageTest, NeverLooksPressedNorHoveredButClicksWithATarget) {
  scene.create<ImageReceiver>(0, 0);
  ui_image* i = make_image();
  i->uiEventObject = platform::kind_of<ImageReceiver>();
  i->uiClickSound = 0;
  scene.frame();

  scene.input().press_pointer(150, 150);
  std::vector<ImageDraw> drawn = draw_frame();
  ASSERT_EQ(drawn.size(), 1u);
  expect_covers_box(drawn[0], picture);
  EXPECT_EQ(drawn[0].tint, kWhite) << "pressed, but not drawn down";

  scene.input().move_pointer(160, 160);  // held and hovering
  drawn = draw_frame();
  ASSERT_EQ(drawn.size(), 1u);
  EXPECT_EQ(drawn[0].tint, kWhite);
  EXPECT_DOUBLE_EQ(drawn[0].alpha, 1);

  scene.input().release_pointer(160, 160);
  scene.frame();
  scene.frame();
  const ImageReceiver* r = scene.all<ImageReceiver>()[0];
  ASSERT_EQ(r->heard.size(), 1u);
  EXPECT_EQ(r->heard[0], i->id);
  EXPECT_EQ(audio.played.size(), 1u);
}

TEST_F(ImageTest, AToggledImageIsDrawnDownAndTinted) {
  ui_image* i = make_image();
  i->uiButtonState = 1;
  const std::vector<ImageDraw> drawn = draw_frame();
  ASSERT_EQ(drawn.size(), 1u);
  expect_covers_box(drawn[0], picture, 3);
  EXPECT_EQ(drawn[0].tint, kNavy);
}

TEST_F(ImageTest, TheShownImageComesFromUiSpriteOnly) {
  ui_image* i = make_image();
  draw_frame();
  i->uiButtonSprite = other_picture;
  std::vector<ImageDraw> drawn = draw_frame();
  ASSERT_EQ(drawn.size(), 1u);
  EXPECT_EQ(drawn[0].image, picture) << "uiButtonSprite is undone at the draw";

  i->uiSprite = other_picture;
  drawn = draw_frame();
  ASSERT_EQ(drawn.size(), 1u);
  expect_covers_box(drawn[0], other_picture);
}

TEST_F(ImageTest, FadingOffsetAndDisabledStateDimTheImage) {
  struct Case {
    const char* name;
    int enabled;
    double fading;
    double alpha;
  };
  const Case cases[] = {{"fading offset", 1, 0.3, 0.7}, {"disabled", 0, 0, 0.5}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ui_image* i = make_image();
    i->uiEnabled = c.enabled;
    i->uiAniFading = c.fading;
    const std::vector<ImageDraw> drawn = draw_frame();
    ASSERT_EQ(drawn.size(), 1u);
    EXPECT_DOUBLE_EQ(drawn[0].alpha, c.alpha);
    scene.destroy(i);
  }
}

}  // namespace
}  // namespace ui
