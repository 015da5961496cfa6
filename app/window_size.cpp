#include "app/window_size.h"

#include <filesystem>

#include "platform/storage/ini_file.h"

namespace codeswap {

namespace {

constexpr int kSmallest = 160;   // smaller than this the screen cannot be used
constexpr int kLargest = 16384;  // a number no display reaches: the file was tampered with

std::filesystem::path file_in(const std::string& data_dir) {
  return std::filesystem::path(data_dir) / "window.ini";
}

}  // namespace

std::optional<WindowSize> saved_window_size(const std::string& data_dir) {
  platform::SimpleIniFile ini;
  if (!std::filesystem::exists(file_in(data_dir)) || !ini.open(file_in(data_dir)))
    return std::nullopt;
  const double width = ini.read_number("window", "width", 0);
  const double height = ini.read_number("window", "height", 0);
  ini.close();
  const auto usable = [](double v) { return v >= kSmallest && v <= kLargest; };
  if (!usable(width) || !usable(height)) return std::nullopt;
  return WindowSize{static_cast<int>(width), static_cast<int>(height)};
}

bool save_window_size(const std::string& data_dir, WindowSize size) {
  std::error_code ignored;
  std::filesystem::create_directories(data_dir, ignored);
  platform::SimpleIniFile ini;
  if (!ini.open(file_in(data_dir))) return false;
  ini.write_number("window", "width", size.width);
  ini.write_number("window", "height", size.height);
  return ini.close();
}

}  // namespace codeswap
