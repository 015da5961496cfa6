#pragma once
// INI files for the app's own records ("mykeys.ini", "loog.ini"): open a file, read and write
// keys in sections, close. Changes reach the disk at close(), atomically.
//
// Every text given to write() is read back byte for byte. Plain texts are stored as they are, so
// "Game<!--!>AB-12<!--!>https://x.example/?a=1&b=2#top;x" appears in the file exactly so. Only
// what an INI line cannot hold is escaped, with a backslash:
//   "\\" is a backslash, and "\xHH" (two hex digits) is the byte 0xHH. Escaped are: the
//   backslash itself, control characters (newlines, tabs, ...), a space at the start or end; in
//   section names also "]"; in keys also "=" and a leading ";", "#" or "[".
// A backslash that starts neither form is read as itself, so hand-written values with a lone
// backslash still read sensibly. Empty section names and empty keys cannot be stored.

#include <filesystem>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace platform {

class IniFile {
 public:
  virtual ~IniFile() = default;

  // Opens a file (closing the previous one first). A missing file reads as empty; a line that
  // cannot be parsed is skipped, and before such a damaged file is written again it is moved
  // aside as NAME.corrupt (with a warning in the debug log), so nothing of it is lost. Returns
  // false when the file exists but cannot be read: it then reads as empty and close() will not
  // overwrite it.
  virtual bool open(const std::filesystem::path& path) = 0;
  virtual bool section_exists(std::string_view section) const = 0;
  // The names of every section, in no particular order.
  virtual std::vector<std::string> sections() const = 0;
  virtual std::string read(std::string_view section, std::string_view key,
                           std::string_view fallback) const = 0;
  // The value read as a decimal number; `fallback` when the key is missing or is no number.
  virtual double read_number(std::string_view section, std::string_view key,
                             double fallback) const = 0;
  // Returns false (and logs) for an empty section or key, or when no file is open.
  virtual bool write(std::string_view section, std::string_view key, std::string_view value) = 0;
  // Writes integers without a fraction ("12", not "12.0"), others as the shortest exact text.
  virtual bool write_number(std::string_view section, std::string_view key, double value) = 0;
  // Writes the file if anything changed. Returns false when that write failed.
  virtual bool close() = 0;
};

// The INI file on SimpleIni. Section and key names are case-sensitive.
class SimpleIniFile final : public IniFile {
 public:
  SimpleIniFile();
  ~SimpleIniFile() override;  // closes, so pending writes are not lost

  bool open(const std::filesystem::path& path) override;
  bool section_exists(std::string_view section) const override;
  std::vector<std::string> sections() const override;
  std::string read(std::string_view section, std::string_view key,
                   std::string_view fallback) const override;
  double read_number(std::string_view section, std::string_view key,
                     double fallback) const override;
  bool write(std::string_view section, std::string_view key, std::string_view value) override;
  bool write_number(std::string_view section, std::string_view key, double value) override;
  bool close() override;

 private:
  struct Document;
  std::unique_ptr<Document> document_;
  std::filesystem::path path_;
  bool open_ = false;
  bool changed_ = false;
  bool unreadable_ = false;
  bool damaged_ = false;  // read, but with parts that could not be
};

// The text write_number() stores for a number.
std::string number_text(double value);

}  // namespace platform
