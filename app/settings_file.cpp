#include "app/settings_file.h"

#include <cmath>

#include "platform/storage/protected_map.h"

namespace codeswap {
namespace {

using platform::StoredMap;
using platform::StoredValue;

std::string as_text(const StoredValue& v) {
  if (const std::string* s = std::get_if<std::string>(&v)) return *s;
  const double d = std::get<double>(v);
  return d == std::floor(d) ? std::to_string(static_cast<long long>(d)) : std::to_string(d);
}

int as_int(const StoredValue& v) {
  if (const double* d = std::get_if<double>(&v)) return std::isfinite(*d) ? static_cast<int>(*d) : 0;
  return std::atoi(std::get<std::string>(v).c_str());
}

}  // namespace

void save_settings() {
  App& a = app();
  const AppState& s = a.state;
  StoredMap map = {
      {"global.userid", s.userid},
      {"global.code", s.code},
      {"global.android", double(s.android)},
      {"global.ios", double(s.ios)},
      {"global.pc", double(s.pc)},
      {"global.browser", double(s.browser)},
      {"global.ps4", double(s.ps4)},
      {"global.xboxone", double(s.xboxone)},
      {"global.windowsphone", double(s.windowsphone)},
      {"global.contador", double(s.contador)},
  };
  if (a.services.settings_file) a.services.settings_file->save(a.data_file(settings_file_name), map);
}

bool load_settings(AppState& s) {
  App& a = app();
  if (!a.services.settings_file) return false;
  const std::optional<StoredMap> map = a.services.settings_file->load(a.data_file(settings_file_name));
  if (!map || !map->count("global.userid")) return false;
  const auto text = [&](const char* key, std::string& field) {
    if (auto it = map->find(key); it != map->end()) field = as_text(it->second);
  };
  const auto number = [&](const char* key, int& field) {
    if (auto it = map->find(key); it != map->end()) field = as_int(it->second);
  };
  text("global.userid", s.userid);
  text("global.code", s.code);
  number("global.android", s.android);
  number("global.ios", s.ios);
  number("global.pc", s.pc);
  number("global.browser", s.browser);
  number("global.ps4", s.ps4);
  number("global.xboxone", s.xboxone);
  number("global.windowsphone", s.windowsphone);
  number("global.contador", s.contador);
  return true;
}

}  // namespace codeswap
