#include "app/settings_file.h"

#include <climits>

#include "app/incoming_text.h"
#include "app/received_numbers.h"
#include "platform/storage/ini_file.h"
#include "platform/storage/protected_map.h"

namespace codeswap {
namespace {

using platform::StoredMap;
using platform::StoredValue;

std::string as_text(const StoredValue& v) {
  if (const std::string* s = std::get_if<std::string>(&v)) return *s;
  return platform::number_text(std::get<double>(v));
}

// A stored number that an int holds exactly; anything else counts as a missing key.
std::optional<int> as_int(const StoredValue& v) {
  const double* d = std::get_if<double>(&v);
  const std::optional<long long> n =
      d ? exact_integer(*d) : exact_integer(std::get<std::string>(v));
  if (!n || *n < INT_MIN || *n > INT_MAX) return std::nullopt;
  return static_cast<int>(*n);
}

}  // namespace

bool save_settings() {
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
  return a.services.settings_file &&
         a.services.settings_file->save(a.data_file(settings_file_name), map);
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
    if (auto it = map->find(key); it != map->end()) field = as_int(it->second).value_or(field);
  };
  text("global.userid", s.userid);
  text("global.code", s.code);
  s.userid = incoming_text(s.userid, text_bound::address);
  s.code = incoming_text(s.code, text_bound::pass);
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
