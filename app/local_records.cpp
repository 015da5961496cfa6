/*
 * Keeps two INI files: the player's own codes, with a section for each game id, and the log of
 * copied friend codes, with a section for each running number. Writers return the result of close,
 * so callers can tell the player when a record was not saved. The list builders start from a
 * placeholder line, which stays when there is nothing to show. Title, code and URL share one value
 * in the log, joined by join_record and split again by parse_record.
 */
#include "app/local_records.h"

#include <algorithm>
#include <limits>

#include "app/app.h"
#include "app/incoming_text.h"
#include "platform/storage/ini_file.h"

namespace codeswap {

std::string join_record(const std::string& title, const std::string& code, const std::string& url) {
  return title + record_separator + code + record_separator + url;
}

// Splits at the first two separators. Without the first, the whole text is the title; without the
// second, code and url stay empty, which copy_logged_code takes as nothing to copy.
LogRecord parse_record(const std::string& record) {
  const std::string sep = record_separator;
  LogRecord r;
  const size_t first = record.find(sep);
  r.title = record.substr(0, first);
  if (first == std::string::npos) return r;
  // Cut by characters: a cut inside "é" would leave text that is no UTF-8 at all.
  const std::string rest = incoming_text(std::string_view(record).substr(first + sep.size()), 500);
  const size_t second = rest.find(sep);
  if (second == std::string::npos) return r;
  r.code = rest.substr(0, second);
  r.url = incoming_text(std::string_view(rest).substr(second + sep.size()), 250);
  return r;
}

bool write_log_entry(int number, const std::string& title, const std::string& code,
                     const std::string& url) {
  platform::SimpleIniFile log;
  log.open(app().data_file(code_log_file));
  log.write(std::to_string(number), "Code", join_record(title, code, url));
  return log.close();
}

bool write_my_key(const std::string& game_id, const std::string& name, const std::string& url,
                  const std::string& key, double minutes, const std::string& idkey) {
  if (game_id.empty()) return false;
  platform::SimpleIniFile keys;
  keys.open(app().data_file(my_keys_file));
  keys.write(game_id, "giveaway", name);
  keys.write(game_id, "url", url);
  keys.write(game_id, "key", key);
  keys.write_number(game_id, "temps", minutes);
  // An empty idkey leaves the one already stored for the game as it is.
  if (!idkey.empty()) keys.write(game_id, "idkey", idkey);
  return keys.close();
}

std::vector<std::string> your_games_items(bool catalogue_starts_with_promo) {
  platform::SimpleIniFile keys;
  keys.open(app().data_file(my_keys_file));
  std::vector<std::string> items = {"Your Keys <!--!> Keys Log Empty"};
  // With a promo row the count starts at 1, so the placeholder keeps index 0 and the ids follow
  // from index 1. Otherwise the first id replaces it. Ids run from high to low, up to 150 lines in
  // all.
  size_t count = catalogue_starts_with_promo ? 1 : 0;
  for (int s = 9999; s >= 1 && count < 150; --s) {
    if (!keys.section_exists(std::to_string(s))) continue;
    if (count < items.size()) items[count] = std::to_string(s);
    else items.push_back(std::to_string(s));
    ++count;
  }
  return items;
}

namespace {

struct LogEntry {
  long long number;
  std::string section;
};

// Every entry of the log, newest first. Section "1" is never one, and neither is a name that
// is not a plain number.
std::vector<LogEntry> log_entries(const platform::IniFile& log) {
  std::vector<LogEntry> entries;
  for (const std::string& name : log.sections()) {
    // Eighteen digits fit in a long long, so stoll below cannot overflow.
    if (name.empty() || name.size() > 18 ||
        name.find_first_not_of("0123456789") != std::string::npos)
      continue;
    const long long number = std::stoll(name);
    if (number >= 2) entries.push_back({number, name});
  }
  std::sort(entries.begin(), entries.end(), [](const LogEntry& a, const LogEntry& b) {
    // "7" and "07" have the same number; the name then decides, which keeps the order fixed.
    return a.number != b.number ? a.number > b.number : a.section < b.section;
  });
  return entries;
}

}  // namespace

std::vector<std::string> code_log_items() {
  platform::SimpleIniFile log;
  log.open(app().data_file(code_log_file));
  std::vector<std::string> items = {"Your Friend Codes <!--!> Keys Log Empty"};
  size_t count = 0;
  for (const LogEntry& entry : log_entries(log)) {
    if (count == 100) break;
    std::string value =
        incoming_text(log.read(entry.section, "Code", "Friend Codes Log"), text_bound::record);
    // The newest entry replaces the placeholder and later ones are appended.
    if (count < items.size())
      items[count] = std::move(value);
    else
      items.push_back(std::move(value));
    ++count;
  }
  return items;
}

int newest_log_entry() {
  platform::SimpleIniFile log;
  log.open(app().data_file(code_log_file));
  const std::vector<LogEntry> entries = log_entries(log);
  // With 1 for an empty log, the first entry written is 2, the lowest number log_entries accepts.
  if (entries.empty()) return 1;
  // A section name can hold a number too big for int. It is capped at the maximum, where copy_code
  // stops adding entries.
  return static_cast<int>(
      std::min<long long>(entries.front().number, std::numeric_limits<int>::max()));
}

}  // namespace codeswap
