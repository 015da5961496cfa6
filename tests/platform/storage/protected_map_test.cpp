#include "platform/storage/protected_map.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "platform/device/debug_log.h"
#include "platform/storage/atomic_file.h"
#include "tests/platform/storage/temp_folder.h"

namespace {

using platform::read_whole_file;
using platform::SodiumProtectedMap;
using platform::StoredMap;
using platform::write_file_atomically;

StoredMap settings() {
  return {
      {"global.userid", std::string("player@example.com")},
      {"global.code", std::string("9f8e7d")},
      {"global.android", 1.0},
      {"global.ios", 0.0},
      {"global.pc", 0.0},
      {"global.browser", 0.0},
      {"global.ps4", 0.0},
      {"global.xboxone", 0.0},
      {"global.windowsphone", 0.0},
      {"global.contador", 121.0},
  };
}

bool warned() {
  const auto lines = platform::debug_log().recent();
  return std::any_of(lines.begin(), lines.end(),
                     [](const std::string& line) { return line.rfind("warning: ", 0) == 0; });
}

class ProtectedMapTest : public ::testing::Test {
 protected:
  void SetUp() override { platform::debug_log().clear_recent(); }

  TempFolder folder;
  std::filesystem::path path = folder / "tot.bin";
  SodiumProtectedMap store{"the key setting"};
};

TEST_F(ProtectedMapTest, RoundTripsTextsAndNumbersExactly) {
  StoredMap map = settings();
  map["empty"] = std::string();
  map["bytes"] = std::string("\0\xff\n<!--!>", 9);
  map["fraction"] = 29000000.123456789;
  map["negative zero"] = -0.0;
  map["huge"] = 1.0e300;
  map["text that reads as a number"] = std::string("12");
  ASSERT_TRUE(store.save(path, map));

  const std::optional<StoredMap> loaded = SodiumProtectedMap("the key setting").load(path);
  ASSERT_TRUE(loaded.has_value());
  EXPECT_EQ(*loaded, map);
  EXPECT_TRUE(std::signbit(std::get<double>(loaded->at("negative zero"))));
  EXPECT_EQ(TempFolder::names_in(folder.path()), std::vector<std::string>{"tot.bin"});
}

TEST_F(ProtectedMapTest, FileDoesNotShowItsContents) {
  ASSERT_TRUE(store.save(path, settings()));
  const std::string bytes = *read_whole_file(path);
  EXPECT_EQ(bytes.find("player@example.com"), std::string::npos);
  EXPECT_EQ(bytes.find("global.userid"), std::string::npos);
}

TEST_F(ProtectedMapTest, SaveReplacesThePreviousMap) {
  ASSERT_TRUE(store.save(path, settings()));
  const StoredMap smaller = {{"global.userid", std::string("Email")}};
  ASSERT_TRUE(store.save(path, smaller));
  EXPECT_EQ(store.load(path), smaller);
  ASSERT_TRUE(store.save(path, StoredMap{}));
  EXPECT_EQ(store.load(path), StoredMap{});
}

TEST_F(ProtectedMapTest, MissingFileLoadsAsNoFile) { EXPECT_EQ(store.load(path), std::nullopt); }

TEST_F(ProtectedMapTest, EveryAlteredByteMakesTheFileUnusable) {
  ASSERT_TRUE(store.save(path, settings()));
  const std::string original = *read_whole_file(path);
  for (std::size_t i = 0; i < original.size(); ++i) {
    std::string altered = original;
    altered[i] = static_cast<char>(altered[i] ^ 0x01);
    ASSERT_TRUE(write_file_atomically(path, altered));
    EXPECT_EQ(store.load(path), std::nullopt) << "byte " << i;
  }
  EXPECT_TRUE(warned());
}

TEST_F(ProtectedMapTest, EveryTruncationMakesTheFileUnusable) {
  ASSERT_TRUE(store.save(path, settings()));
  const std::string original = *read_whole_file(path);
  for (std::size_t size = 0; size < original.size(); ++size) {
    ASSERT_TRUE(write_file_atomically(path, original.substr(0, size)));
    EXPECT_EQ(store.load(path), std::nullopt) << "size " << size;
  }
  ASSERT_TRUE(write_file_atomically(path, original + "x"));
  EXPECT_EQ(store.load(path), std::nullopt);
  EXPECT_TRUE(warned());
}

TEST_F(ProtectedMapTest, AnotherKeyCannotReadTheFile) {
  ASSERT_TRUE(store.save(path, settings()));
  EXPECT_EQ(SodiumProtectedMap("another key setting").load(path), std::nullopt);
  EXPECT_EQ(SodiumProtectedMap("").load(path), std::nullopt);
  EXPECT_TRUE(warned());
  EXPECT_EQ(store.load(path), settings());
}

TEST_F(ProtectedMapTest, PlainTextFilesAreNotTakenForSettings) {
  ASSERT_TRUE(write_file_atomically(path, "global.userid=someone@example.com\n"));
  EXPECT_EQ(store.load(path), std::nullopt);
  EXPECT_TRUE(warned());
}

}  // namespace
