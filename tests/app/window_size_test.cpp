// The window's size is kept across starts, and a kept size that no window can have is ignored.
#include "app/window_size.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <random>

namespace codeswap {
namespace {

TEST(WindowSize, KeptAcrossStartsAndIgnoredWhenUnusable) {
  const auto dir = std::filesystem::temp_directory_path() /
                   ("codeswap-window-" + std::to_string(std::random_device{}()));
  EXPECT_FALSE(saved_window_size(dir.string()));  // nothing kept yet
  ASSERT_TRUE(save_window_size(dir.string(), {540, 900}));
  const auto saved = saved_window_size(dir.string());
  ASSERT_TRUE(saved);
  EXPECT_EQ(saved->width, 540);
  EXPECT_EQ(saved->height, 900);
  // Below the smallest window (the screen at a quarter, 192 by 320) is not restored either.
  for (const char* text :
       {"[window]\nwidth = 3\nheight = 900\n", "[window]\nwidth = 191\nheight = 900\n",
        "[window]\nwidth = 540\nheight = 319\n", "[window]\nwidth = 1e300\nheight = 900\n",
        "[window]\nwidth = -540\nheight = 900\n", "garbage", ""}) {
    std::ofstream(dir / "window.ini") << text;
    EXPECT_FALSE(saved_window_size(dir.string())) << text;
  }
  ASSERT_TRUE(save_window_size(dir.string(), {192, 320}));
  EXPECT_TRUE(saved_window_size(dir.string())) << "the smallest window is restored";
  std::filesystem::remove_all(dir);
}

}  // namespace
}  // namespace codeswap
