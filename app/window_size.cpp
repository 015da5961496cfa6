#include "app/window_size.h"

#include <filesystem>

#include "platform/scene/scene.h"
#include "platform/storage/ini_file.h"

namespace codeswap {

namespace {

constexpr int kLargest = 16384;  // a number no display reaches: the file was tampered with

std::filesystem::path file_in(const std::string& data_dir) {
  return std::filesystem::path(data_dir) / "window.ini";
}

}  // namespace

WindowSize minimum_window_size() {
  return WindowSize{platform::Scene::default_width / 4, platform::Scene::default_height / 4};
}

std::optional<WindowSize> saved_window_size(const std::string& data_dir) {
  platform::SimpleIniFile ini;
  if (!std::filesystem::exists(file_in(data_dir)) || !ini.open(file_in(data_dir)))
    return std::nullopt;
  const double width = ini.read_number("window", "width", 0);
  const double height = ini.read_number("window", "height", 0);
  ini.close();
  const WindowSize smallest = minimum_window_size();
  if (!(width >= smallest.width && width <= kLargest) ||
      !(height >= smallest.height && height <= kLargest))
    return std::nullopt;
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
