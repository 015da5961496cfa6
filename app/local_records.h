#pragma once
// The two local records: "mykeys.ini" (the codes the player posted, one section per game) and
// "loog.ini" (the code log, one section per copied code), and the record format of the log.

#include <string>
#include <vector>

namespace codeswap {

inline constexpr const char* my_keys_file = "mykeys.ini";
inline constexpr const char* code_log_file = "loog.ini";
inline constexpr const char* record_separator = "<!--!>";
// Shown when a record could not be written.
inline constexpr const char* record_not_saved_toast = "COULD NOT SAVE IT ON THIS DEVICE!";

struct LogRecord {
  std::string title, code, url;
};

// "title<!--!>code<!--!>url".
std::string join_record(const std::string& title, const std::string& code, const std::string& url);
// Reads a record back: the title before the first separator; the rest (at most 500 characters)
// up to its separator is the code (empty when the rest has none); the URL after the second
// separator, at most 250 characters.
LogRecord parse_record(const std::string& record);

// Appends a code-log entry under `number`; false when it could not be written.
bool write_log_entry(int number, const std::string& title, const std::string& code,
                     const std::string& url);
// Records the player's code for a game, posted at `minutes` under the service's id `idkey`
// (none when empty). False when it could not be written.
bool write_my_key(const std::string& game_id, const std::string& name, const std::string& url,
                  const std::string& key, double minutes, const std::string& idkey = "");

// The items of the your-games list: the placeholder, then the stored game ids from 9999 down,
// at most 150 items; counting starts at 1 when the catalogue starts with a "Promo" entry.
std::vector<std::string> your_games_items(bool catalogue_starts_with_promo);
// The items of the code-log list: the 100 newest entries (the highest numbers, however high),
// newest first, after the placeholder.
std::vector<std::string> code_log_items();
// The number of the newest code-log entry, at least 1: where the counter goes on from when the
// settings file is lost, so that no entry is written over.
int newest_log_entry();

}  // namespace codeswap
