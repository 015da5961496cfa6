// The INI records: any file opens and reads without harm, and whatever write() accepts reads back
// byte for byte after the file is closed and opened again.
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <system_error>

#include "platform/storage/ini_file.h"

namespace {

const std::filesystem::path& scratch() {
  static const std::filesystem::path path = [] {
    auto dir =
        std::filesystem::temp_directory_path() / ("codeswap-fuzz-ini-" + std::to_string(getpid()));
    std::filesystem::create_directories(dir);
    static const std::filesystem::path kept = dir;
    std::atexit([] {
      std::error_code ignored;
      std::filesystem::remove_all(kept, ignored);
    });
    return dir / "records.ini";
  }();
  return path;
}

// The next text up to a NUL byte.
std::string take(std::string& rest) {
  const auto end = rest.find('\0');
  std::string part = rest.substr(0, end);
  rest.erase(0, end == std::string::npos ? rest.size() : end + 1);
  return part;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size == 0) return 0;
  std::string rest(reinterpret_cast<const char*>(data) + 1, size - 1);
  std::filesystem::remove(scratch());
  platform::SimpleIniFile ini;
  if (data[0] % 2 == 0) {
    // The bytes are a file someone else wrote.
    std::ofstream(scratch(), std::ios::binary) << rest;
    ini.open(scratch());
    ini.read("Keys", "1", "");
    ini.read_number("Keys", "count", 0);
    ini.section_exists("Keys");
    ini.close();
    return 0;
  }
  // Section, key and value, as the app would write them.
  const std::string section = take(rest), key = take(rest), value = take(rest);
  ini.open(scratch());
  const bool written = ini.write(section, key, value);
  if (!ini.close()) std::abort();
  if (!written) return 0;
  platform::SimpleIniFile again;
  if (!again.open(scratch())) std::abort();
  if (again.read(section, key, "\x01missing") != value) std::abort();
  return 0;
}
