#include "platform/storage/ini_file.h"

// Debian's SimpleIni keeps its template bodies behind SI_IMPLEMENTATION; this file is the one
// user, so it takes them here and needs no library. No wide-character conversion is used.
#define SI_IMPLEMENTATION
#define SI_NO_CONVERSION
#include <SimpleIni.h>

#include <cmath>
#include <system_error>

#include "platform/device/debug_log.h"
#include "platform/json/decimal_number.h"
#include "platform/storage/atomic_file.h"

namespace platform {
namespace {

enum class Role { kSection, kKey, kValue };

bool needs_escape(Role role, std::string_view text, std::size_t i) {
  const unsigned char c = static_cast<unsigned char>(text[i]);
  if (c == '\\' || c < 0x20 || c == 0x7f) return true;
  // SimpleIni trims spaces around names and values.
  if (c == ' ' && (i == 0 || i + 1 == text.size())) return true;
  switch (role) {
    case Role::kSection:
      return c == ']';
    case Role::kKey:
      return c == '=' || (i == 0 && (c == ';' || c == '#' || c == '['));
    case Role::kValue:
      return false;
  }
  return false;
}

std::string escape(Role role, std::string_view text) {
  static constexpr char kHex[] = "0123456789ABCDEF";
  std::string out;
  out.reserve(text.size());
  for (std::size_t i = 0; i < text.size(); ++i) {
    const unsigned char c = static_cast<unsigned char>(text[i]);
    if (!needs_escape(role, text, i)) {
      out += static_cast<char>(c);
    } else if (c == '\\') {
      out += "\\\\";
    } else {
      out += "\\x";
      out += kHex[c >> 4];
      out += kHex[c & 0xf];
    }
  }
  return out;
}

int hex_digit(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  return -1;
}

std::string unescape(std::string_view text) {
  std::string out;
  out.reserve(text.size());
  for (std::size_t i = 0; i < text.size(); ++i) {
    if (text[i] == '\\' && i + 1 < text.size()) {
      if (text[i + 1] == '\\') {
        out += '\\';
        ++i;
        continue;
      }
      if (text[i + 1] == 'x' && i + 3 < text.size()) {
        const int high = hex_digit(text[i + 2]);
        const int low = hex_digit(text[i + 3]);
        if (high >= 0 && low >= 0) {
          out += static_cast<char>(high * 16 + low);
          i += 3;
          continue;
        }
      }
    }
    out += text[i];
  }
  return out;
}

std::string_view trim_spaces(std::string_view text) {
  while (!text.empty() && (text.front() == ' ' || text.front() == '\t')) text.remove_prefix(1);
  while (!text.empty() && (text.back() == ' ' || text.back() == '\t')) text.remove_suffix(1);
  return text;
}

// Whether the file holds anything that reads as neither a section, a key, a comment nor an
// empty line (or a zero byte): what SimpleIni skips, and what a rewrite would drop.
bool has_unreadable_parts(std::string_view data) {
  if (data.find('\0') != std::string_view::npos) return true;
  if (data.substr(0, 3) == "\xEF\xBB\xBF") data.remove_prefix(3);
  while (!data.empty()) {
    const size_t end = data.find('\n');
    std::string_view line = trim_spaces(data.substr(0, end));
    data.remove_prefix(end == std::string_view::npos ? data.size() : end + 1);
    while (!line.empty() && line.back() == '\r')
      line = trim_spaces(line.substr(0, line.size() - 1));
    if (line.empty() || line[0] == ';' || line[0] == '#') continue;
    if (line[0] == '[') {
      if (line.find(']') == std::string_view::npos) return true;
      continue;
    }
    const size_t equals = line.find('=');
    if (equals == std::string_view::npos || trim_spaces(line.substr(0, equals)).empty())
      return true;
  }
  return false;
}

// Renames a damaged file to NAME.corrupt (or NAME.corrupt.2, ... when taken), so that what could
// not be read is kept for whoever looks.
bool move_aside(const std::filesystem::path& path) {
  std::filesystem::path aside = path;
  aside += ".corrupt";
  std::error_code error;
  for (int n = 2; std::filesystem::exists(aside, error); ++n) {
    aside = path;
    aside += ".corrupt." + std::to_string(n);
  }
  std::filesystem::rename(path, aside, error);
  if (error) {
    debug_log().warn("cannot move the damaged INI file " + path.string() +
                     " aside: " + error.message() + "; it is not replaced");
    return false;
  }
  debug_log().warn("the INI file " + path.string() + " had parts that could not be read; kept as " +
                   aside.string() + " and written anew with what could be read");
  return true;
}

}  // namespace

struct SimpleIniFile::Document {
  CSimpleIniCaseA ini;
};

std::string number_text(double value) {
  if (std::isfinite(value) && std::trunc(value) == value && std::fabs(value) < 9.0e15)
    return std::to_string(static_cast<long long>(value));
  return shortest_decimal(value);
}

SimpleIniFile::SimpleIniFile() : document_(std::make_unique<Document>()) {}

SimpleIniFile::~SimpleIniFile() { close(); }

bool SimpleIniFile::open(const std::filesystem::path& path) {
  close();
  document_ = std::make_unique<Document>();
  path_ = path;
  open_ = true;
  changed_ = false;
  unreadable_ = false;
  damaged_ = false;

  std::optional<std::string> data = read_whole_file(path);
  if (!data) {
    std::error_code error;
    const bool exists = std::filesystem::exists(path, error);
    if (!exists && !error) return true;  // a missing file reads as empty
    unreadable_ = true;
    debug_log().warn("cannot read the INI file " + path.string() + "; it will not be replaced");
    return false;
  }
  damaged_ = has_unreadable_parts(*data);
  // SimpleIni stops at a zero byte; treat one as a line break so the rest is still read.
  for (char& c : *data) {
    if (c == '\0') c = '\n';
  }
  if (document_->ini.LoadData(data->data(), data->size()) < 0) {
    debug_log().warn("cannot parse the INI file " + path.string());
    document_ = std::make_unique<Document>();
    damaged_ = true;
  }
  return true;
}

bool SimpleIniFile::section_exists(std::string_view section) const {
  if (!open_ || section.empty()) return false;
  return document_->ini.SectionExists(escape(Role::kSection, section).c_str());
}

std::vector<std::string> SimpleIniFile::sections() const {
  std::vector<std::string> names;
  if (!open_) return names;
  CSimpleIniCaseA::TNamesDepend all;
  document_->ini.GetAllSections(all);
  for (const auto& entry : all) names.push_back(unescape(entry.pItem));
  return names;
}

std::string SimpleIniFile::read(std::string_view section, std::string_view key,
                                std::string_view fallback) const {
  if (!open_ || section.empty() || key.empty()) return std::string(fallback);
  const char* value = document_->ini.GetValue(escape(Role::kSection, section).c_str(),
                                              escape(Role::kKey, key).c_str(), nullptr);
  if (value == nullptr) return std::string(fallback);
  return unescape(value);
}

double SimpleIniFile::read_number(std::string_view section, std::string_view key,
                                  double fallback) const {
  const std::string value = read(section, key, "");  // missing reads as "", which is no number
  const std::string_view text = trim_spaces(value);
  return parse_decimal(text).value_or(fallback);
}

bool SimpleIniFile::write(std::string_view section, std::string_view key, std::string_view value) {
  if (!open_) {
    debug_log().warn("INI write without an open file, ignored");
    return false;
  }
  if (section.empty() || key.empty()) {
    debug_log().warn("INI write with an empty section or key, ignored");
    return false;
  }
  const std::string stored_section = escape(Role::kSection, section);
  const std::string stored_key = escape(Role::kKey, key);
  const std::string stored_value = escape(Role::kValue, value);
  const char* old = document_->ini.GetValue(stored_section.c_str(), stored_key.c_str(), nullptr);
  if (old != nullptr && stored_value == old) return true;
  if (document_->ini.SetValue(stored_section.c_str(), stored_key.c_str(), stored_value.c_str()) <
      0) {
    debug_log().warn("INI write failed in " + path_.string());
    return false;
  }
  changed_ = true;
  return true;
}

bool SimpleIniFile::write_number(std::string_view section, std::string_view key, double value) {
  return write(section, key, number_text(value));
}

bool SimpleIniFile::close() {
  if (!open_) return true;
  open_ = false;
  if (!changed_) return true;
  changed_ = false;
  if (unreadable_) {
    debug_log().warn("not replacing the unreadable INI file " + path_.string() +
                     "; its changes are lost");
    return false;
  }
  std::string text;
  if (document_->ini.Save(text) < 0) {
    debug_log().warn("cannot format the INI file " + path_.string());
    return false;
  }
  if (damaged_ && !move_aside(path_)) return false;
  damaged_ = false;
  return write_file_atomically(path_, text);
}

}  // namespace platform
