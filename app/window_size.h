#pragma once
// The window's size when the player last closed it, kept in the data folder ("window.ini"), so
// that the app opens again as it was left.

#include <optional>
#include <string>

namespace codeswap {

struct WindowSize {
  int width = 0;
  int height = 0;
};

// The smallest window: the screen scaled to a quarter, where its text is still told apart.
WindowSize minimum_window_size();

// The size kept in `data_dir`, or nothing when there is none or it is not a usable size (below
// the smallest window, or larger than any display).
std::optional<WindowSize> saved_window_size(const std::string& data_dir);
// False when it could not be written.
bool save_window_size(const std::string& data_dir, WindowSize size);

}  // namespace codeswap
