/*
 * Loads manifests through AssetStore, first the shipped one and then small ones written to a
 * temporary folder, and checks what the lookups by number and name return. The shipped manifest
 * needs the real asset folder and an installed face for its fonts. The temporary manifests contain
 * broken entries on purpose: those must show up as empty or absent assets while load itself still
 * succeeds.
 */
#include "platform/assets/asset_store.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

namespace platform {
namespace {

TEST(AssetStore, TheShippedManifestLoadsEveryImageAndFont) {
  AssetStore assets;
  ASSERT_TRUE(assets.load(AssetStore::default_dir(), AssetStore::default_font_dirs())) << assets.error();
  // Numbers the screens use by number must be there.
  for (int number : {0, 2, 5, 6, 8, 37, 38, 39, 40, 42}) EXPECT_NE(assets.image(number), nullptr) << number;
  for (int number : {0, 6, 7, 8}) EXPECT_NE(assets.font(number), nullptr) << number;
  for (const char* name : {"sp_addcopy", "sp_addeachother", "sp_clipboard", "sp_Friend", "sp_Promo"})
    EXPECT_GE(assets.image_number(name), 0) << name;
  // The frames of an image must all have the size the image reports, so code that lays out by
  // image.width and image.height holds for whichever frame is drawn.
  for (const auto& [number, image] : assets.images()) {
    ASSERT_FALSE(image.frames.empty()) << image.name;
    EXPECT_GT(image.width, 0) << image.name;
    for (SDL_Surface* f : image.frames) {
      EXPECT_EQ(f->w, image.width) << image.name;
      EXPECT_EQ(f->h, image.height) << image.name;
    }
    // The edges of opaque_box are inclusive, so a single opaque column has right equal to left,
    // and only a box with nothing opaque in it has right below left.
    EXPECT_GE(image.opaque_box.right, image.opaque_box.left) << image.name << " draws nothing";
  }
  for (const auto& [number, font] : assets.fonts()) EXPECT_FALSE(font.file.empty()) << font.name;
  EXPECT_GE(assets.effect_number("shd_scanlines"), 0);
  EXPECT_GE(assets.sound_number("snd_click"), 0);
}

TEST(AssetStore, MissingPiecesAreAbsentNotFatal) {
  const auto dir = std::filesystem::temp_directory_path() / "codeswap-assets-test";
  std::filesystem::create_directories(dir / "images");
  // The opaque rectangle covers columns 5 to 8 and rows 2 to 4 of a 20 by 10 image, so the box is
  // clearly smaller than the picture.
  std::ofstream(dir / "images" / "dot.svg")
      << R"(<svg xmlns="http://www.w3.org/2000/svg" width="20" height="10"><rect x="5" y="2" width="4" height="3" fill="#fff"/></svg>)";
  // One good image, one whose frame file does not exist, one entry of the wrong JSON type, one
  // usable font and one whose face is nowhere to be found. None of the bad ones may make load
  // fail.
  std::ofstream(dir / "manifest.json") << R"({
    "images": [{"name": "sp_dot", "number": 3, "frames": ["images/dot.svg"], "origin": [10, 5]},
               {"name": "sp_gone", "number": 4, "frames": ["images/missing.svg"]},
               "not an object"],
    "fonts": [{"name": "font_default", "number": 0, "file": "DejaVuSans.ttf", "size": 12},
              {"name": "font_nowhere", "number": 5, "file": "NoSuchFace.ttf", "size": 12}]})";
  AssetStore assets;
  ASSERT_TRUE(assets.load(dir.string(), AssetStore::default_font_dirs()));
  const ImageAsset* dot = assets.image(3);
  ASSERT_NE(dot, nullptr);
  EXPECT_EQ(dot->width, 20);
  EXPECT_DOUBLE_EQ(dot->origin_x, 10);
  EXPECT_EQ(dot->opaque_box.left, 5);
  // Inclusive bottom edge: y = 2 with height 3 fills rows 2, 3 and 4.
  EXPECT_EQ(dot->opaque_box.bottom, 4);
  ASSERT_NE(assets.image(4), nullptr);
  EXPECT_TRUE(assets.image(4)->frames.empty());  // listed, but nothing to draw
  EXPECT_EQ(assets.image(99), nullptr);
  EXPECT_EQ(assets.font(42)->number, 0);  // an unknown font falls back to font 0
  // A listed font whose face was not found keeps its own entry with an empty path; the fallback to
  // font 0 is for numbers that are not listed.
  EXPECT_TRUE(assets.font(5)->file.empty());
  std::filesystem::remove_all(dir);

  AssetStore none;
  // A folder without a manifest is the failure that load does report. With no fonts loaded there
  // is no font 0 to fall back to either, so font(0) is null.
  EXPECT_FALSE(none.load("/nonexistent/codeswap", {}));
  EXPECT_FALSE(none.error().empty());
  EXPECT_EQ(none.font(0), nullptr);
}

TEST(AssetStore, FallbackFacesAreFoundInTheFontFoldersInTheManifestsOrder) {
  namespace fs = std::filesystem;
  // The shipped manifest is loaded only to learn the path of a face that really exists on this
  // machine, which the test can then copy.
  AssetStore shipped;
  ASSERT_TRUE(shipped.load(AssetStore::default_dir(), AssetStore::default_font_dirs()));
  ASSERT_NE(shipped.font(0), nullptr);
  const fs::path system_face = shipped.font(0)->file;
  ASSERT_FALSE(system_face.empty());

  // The configured font folder comes before the system's.
  const auto dir = fs::temp_directory_path() / "codeswap-fallback-test";
  fs::create_directories(dir / "fonts");
  fs::copy_file(system_face, dir / "fonts" / system_face.filename(),
                fs::copy_options::overwrite_existing);
  // The raw strings leave a quote open on each side of the inserted file name. The first face
  // exists nowhere, and the second can be found both in the test's folder and where it was copied
  // from.
  std::ofstream(dir / "manifest.json") << R"({"fallback_fonts": ["NoSuchFace.ttf", ")"
                                       << system_face.filename().string() << R"("]})";
  std::vector<std::string> font_dirs = AssetStore::default_font_dirs();
  font_dirs.insert(font_dirs.begin(), (dir / "fonts").string());
  AssetStore assets;
  ASSERT_TRUE(assets.load(dir.string(), font_dirs));
  // One entry with the copy's path shows two things: the missing face is skipped without leaving a
  // gap, and the folder listed first wins.
  EXPECT_EQ(assets.fallback_font_files(),
            std::vector<std::string>{(dir / "fonts" / system_face.filename()).string()});
  EXPECT_FALSE(shipped.fallback_font_files().empty())
      << "the shipped manifest names an installed face";
  fs::remove_all(dir);
}

}  // namespace
}  // namespace platform
