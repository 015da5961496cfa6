#include "service/store/catalogue_file.h"

#include <cctype>
#include <fstream>
#include <nlohmann/json.hpp>
#include <set>
#include <sstream>

#include "service/text/field_rules.h"

namespace codeswap {

namespace {

// Game ids stay below 10000: the app's your-games screen leaves larger ids out.
constexpr std::int64_t kLargestGameId = 9999;

bool is_kind_name(const std::string& kind) {
  if (kind.empty() || kind.size() > 32) return false;
  for (const char c : kind) {
    if (!((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9'))) {
      return false;
    }
  }
  return true;
}

// Demo players have no "@" in their names, so no name is an address anyone could register and
// receive a pass for.
bool is_demo_player_name(const std::string& name) {
  if (name.empty() || name.size() > 32) return false;
  for (const char c : name) {
    if (!((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '-' ||
          c == '_' || c == '.')) {
      return false;
    }
  }
  return true;
}

// The app opens an entry's URL as it stands, so only web addresses may be given.
bool is_web_url(const std::string& url) {
  std::string scheme;
  for (const char c : url.substr(0, url.find(':'))) {
    scheme.push_back(static_cast<char>(std::tolower(static_cast<unsigned char>(c))));
  }
  const std::size_t rest = scheme.size() + 3;
  return (scheme == "http" || scheme == "https") && url.compare(scheme.size(), 3, "://") == 0 &&
         url.size() > rest && url[rest] != '/';
}

// C0 controls (NUL included), DEL and C1 controls: the app would draw or pass them on as they
// are. The text is valid UTF-8 here, so a C1 control is the pair C2 80..C2 9F.
bool has_control_character(const std::string& text) {
  for (std::size_t i = 0; i < text.size(); ++i) {
    const auto byte = static_cast<unsigned char>(text[i]);
    if (byte < 0x20 || byte == 0x7f) return true;
    if (byte == 0xc2 && i + 1 < text.size() && static_cast<unsigned char>(text[i + 1]) < 0xa0) {
      return true;
    }
  }
  return false;
}

std::string flag_text(const nlohmann::json& entry, const char* name, std::string& error) {
  if (!entry.contains(name)) return "0";
  const auto& value = entry[name];
  if (value.is_string() && (value == "0" || value == "1")) return value.get<std::string>();
  error = std::string("\"") + name + "\" must be \"0\" or \"1\"";
  return "0";
}

std::string check_entry(const nlohmann::json& item, CatalogueEntry& entry) {
  if (!item.is_object()) return "is not an object";
  if (!item.contains("id") || !item["id"].is_number_integer()) return "needs an integer \"id\"";
  entry.id = item["id"].get<std::int64_t>();
  if (entry.id < 0 || entry.id > kLargestGameId) return "\"id\" must be from 0 to 9999";
  for (const char* name : {"name", "kind"}) {
    if (!item.contains(name) || !item[name].is_string() || item[name].get<std::string>().empty()) {
      return std::string("needs a text \"") + name + "\"";
    }
  }
  entry.name = item["name"].get<std::string>();
  entry.keytype = item["kind"].get<std::string>();
  if (has_control_character(entry.name)) return "has a control character in its \"name\"";
  if (!is_kind_name(entry.keytype)) return "\"kind\" must be a word of letters and digits";
  if (item.contains("url") && !item["url"].is_string()) return "\"url\" must be text";
  entry.url = item.value("url", std::string());
  if (has_control_character(entry.url)) return "has a control character in its \"url\"";
  if (!entry.url.empty() && !is_web_url(entry.url)) {
    return "has a \"url\" that is no http or https address";
  }
  if (entry.id == 0 && entry.url.empty()) return "a promotional entry (id 0) needs a \"url\"";
  std::string error;
  entry.noreciprocal = flag_text(item, "noreciprocal", error);
  entry.nouniversal = flag_text(item, "nouniversal", error);
  return error;
}

// A game holds one code per player and each code once, as posting would leave it.
std::string check_demo_codes(const nlohmann::json& item, std::int64_t game_id,
                             std::vector<DemoCode>& codes) {
  if (!item.contains("demo_codes")) return {};
  const auto& list = item["demo_codes"];
  if (!list.is_array()) return "\"demo_codes\" must be an array";
  if (game_id == 0 && !list.empty()) return "is promotional (id 0) and cannot have demo codes";
  std::set<std::string> players;
  std::set<std::string> texts;
  std::size_t index = 0;
  for (const auto& demo : list) {
    const std::string where = "demo code " + std::to_string(index) + " ";
    if (!demo.is_object()) return where + "is not an object";
    if (!demo.contains("code") || !demo["code"].is_string() ||
        !is_code_text(demo["code"].get<std::string>())) {
      return where + "needs a \"code\" of 1 to 64 letters, digits, \"-\" and \".\"";
    }
    if (!demo.contains("player") || !demo["player"].is_string() ||
        !is_demo_player_name(demo["player"].get<std::string>())) {
      return where + "needs a \"player\" name of 1 to 32 letters, digits, \"-\", \"_\" and \".\"";
    }
    DemoCode code{game_id, demo["code"].get<std::string>(), demo["player"].get<std::string>()};
    if (!texts.insert(code.code).second) return where + "repeats code " + code.code;
    if (!players.insert(code.player).second) {
      return where + "gives player " + code.player + " a second code for the game";
    }
    codes.push_back(std::move(code));
    ++index;
  }
  return {};
}

// "entry 3 (id 104)": its place in the file, and its id where it has one. Never its texts, which
// may be what is wrong with it.
std::string entry_name(const nlohmann::json& item, std::size_t index) {
  std::string name = "entry " + std::to_string(index);
  if (item.is_object() && item.contains("id") && item["id"].is_number_integer()) {
    name += " (id " + std::to_string(item["id"].get<std::int64_t>()) + ")";
  }
  return name;
}

}  // namespace

CatalogueFile CatalogueFile::parse(const std::string& text) {
  CatalogueFile file;
  const auto document = nlohmann::json::parse(text, nullptr, false);
  if (document.is_discarded() || !document.is_object() || !document.contains("entries") ||
      !document["entries"].is_array()) {
    file.error = "the catalogue must be a JSON object with an \"entries\" array";
    return file;
  }
  std::set<std::int64_t> ids;
  std::size_t index = 0;
  for (const auto& item : document["entries"]) {
    CatalogueEntry entry;
    std::string problem = check_entry(item, entry);
    if (problem.empty()) problem = check_demo_codes(item, entry.id, file.demo_codes);
    if (problem.empty() && entry.id != 0 && !ids.insert(entry.id).second) {
      file.error = "entry " + std::to_string(index) + " repeats id " + std::to_string(entry.id);
    } else if (!problem.empty()) {
      file.error = entry_name(item, index) + " " + problem;
    }
    if (!file.error.empty()) {
      file.entries.clear();
      file.demo_codes.clear();
      return file;
    }
    file.entries.push_back(std::move(entry));
    ++index;
  }
  return file;
}

CatalogueFile CatalogueFile::read(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) {
    CatalogueFile file;
    file.error = "cannot read " + path;
    return file;
  }
  std::ostringstream text;
  text << in.rdbuf();
  CatalogueFile file = parse(text.str());
  if (!file.error.empty()) file.error = path + ": " + file.error;
  return file;
}

}  // namespace codeswap
