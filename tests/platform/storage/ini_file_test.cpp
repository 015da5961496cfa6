#include "platform/storage/ini_file.h"

#include <gtest/gtest.h>

#include <algorithm>

#include "platform/storage/atomic_file.h"
#include "tests/platform/storage/temp_folder.h"

namespace {

using platform::read_whole_file;
using platform::SimpleIniFile;
using platform::write_file_atomically;

class IniFileTest : public ::testing::Test {
 protected:
  // Writes through one object and reads back through a fresh one, as the next screen would.
  SimpleIniFile& reopened() {
    writer.close();
    reader.open(path);
    return reader;
  }

  TempFolder folder;
  std::filesystem::path path = folder / "loog.ini";
  SimpleIniFile writer;
  SimpleIniFile reader;
};

TEST_F(IniFileTest, AwkwardValuesRoundTripByteForByte) {
  const std::vector<std::string> values = {
      "Game<!--!>AB-12-CD<!--!>https://play.example.com/g?id=7&ref=a=b#top",
      "key = value; not a comment",
      "; looks like a comment",
      "# looks like a comment too",
      "[looks like a section]",
      "\"quoted\"",
      "'single'",
      "  leading and trailing spaces  ",
      " ",
      "\t tab first",
      "back\\slash\\",
      "\\x41 is not an A",
      "\\\\",
      "line one\nline two\r\nline three\rend",
      "<<<END_OF_TEXT",
      "",
      "=",
      "caf\xc3\xa9 \xe2\x9c\x93",
      "\xff\xfe broken UTF-8",
      std::string("zero\0byte", 9),
      "\x01\x1f\x7f",
  };
  writer.open(path);
  for (std::size_t i = 0; i < values.size(); ++i) {
    ASSERT_TRUE(writer.write(std::to_string(i + 2), "Code", values[i]));
  }
  SimpleIniFile& ini = reopened();
  for (std::size_t i = 0; i < values.size(); ++i) {
    EXPECT_EQ(ini.read(std::to_string(i + 2), "Code", "missing"), values[i]) << "entry " << i;
  }
}

TEST_F(IniFileTest, AwkwardSectionAndKeyNamesRoundTripWithoutCorruptingOthers) {
  const std::vector<std::string> names = {
      "a]b",   "]",      "x]\n[2]", "[2]",       "key=value", "=",    ";semicolon",
      "#hash", " space", "space ",  "new\nline", "back\\",    "Code", "code",
  };
  writer.open(path);
  ASSERT_TRUE(writer.write("2", "Code", "the real entry"));
  for (const std::string& name : names) {
    ASSERT_TRUE(writer.write(name, "Code", "section " + name));
    ASSERT_TRUE(writer.write("keys", name, "key " + name));
  }
  SimpleIniFile& ini = reopened();
  EXPECT_EQ(ini.read("2", "Code", ""), "the real entry");
  for (const std::string& name : names) {
    EXPECT_TRUE(ini.section_exists(name)) << name;
    EXPECT_EQ(ini.read(name, "Code", ""), "section " + name);
    EXPECT_EQ(ini.read("keys", name, ""), "key " + name);
  }
}

TEST_F(IniFileTest, PlainValuesAreStoredAsTheyStand) {
  writer.open(path);
  writer.write("12", "Code", "Game<!--!>AB-12<!--!>https://x.example/?a=1&b=2#t;x");
  writer.write("12", "temps", "29000000.5");
  writer.close();
  EXPECT_EQ(read_whole_file(path),
            "[12]\nCode = Game<!--!>AB-12<!--!>https://x.example/?a=1&b=2#t;x\n"
            "temps = 29000000.5\n");
}

TEST_F(IniFileTest, ReadsHandWrittenFilesAndSkipsGarbage) {
  const std::string text =
      "\xef\xbb\xbf; written by hand\r\n"
      "[2]\r\n"
      "Code=First<!--!>A1<!--!>http://a.example\r\n"
      "this line means nothing\n"
      "=value without a key\n"
      "[unterminated section\n"
      "\x01\x02\xff\xfe binary junk\n" +
      std::string("\0\0\0", 3) +
      "[3]   \n"
      "  Code   =   Second  \n"
      "# a comment\n"
      "[]\n"
      "[4]\n";
  ASSERT_TRUE(write_file_atomically(path, text));
  ASSERT_TRUE(reader.open(path));
  EXPECT_EQ(reader.read("2", "Code", ""), "First<!--!>A1<!--!>http://a.example");
  EXPECT_EQ(reader.read("3", "Code", ""), "Second");
  EXPECT_TRUE(reader.section_exists("4"));
  EXPECT_FALSE(reader.section_exists("unterminated section"));
  EXPECT_EQ(reader.read("4", "Code", "Friend Codes Log"), "Friend Codes Log");

  // Writing to a damaged file keeps what could be read.
  ASSERT_TRUE(reader.write("5", "Code", "Third"));
  ASSERT_TRUE(reader.close());
  SimpleIniFile again;
  again.open(path);
  EXPECT_EQ(again.read("2", "Code", ""), "First<!--!>A1<!--!>http://a.example");
  EXPECT_EQ(again.read("3", "Code", ""), "Second");
  EXPECT_EQ(again.read("5", "Code", ""), "Third");
}

TEST_F(IniFileTest, ADamagedFileIsMovedAsideBeforeItIsWrittenAgain) {
  const std::string damaged = "[2]\nCode=Kept\nthis line means nothing\n[3\n";
  ASSERT_TRUE(write_file_atomically(path, damaged));
  for (int round = 1; round <= 2; ++round) {
    ASSERT_TRUE(writer.open(path));
    EXPECT_EQ(writer.read("2", "Code", ""), "Kept");
    ASSERT_TRUE(writer.write("4", "Code", "New"));
    ASSERT_TRUE(writer.close());
    // Once rewritten the file is whole, so the second round moves nothing more aside.
    EXPECT_EQ(TempFolder::names_in(folder.path()),
              (std::vector<std::string>{"loog.ini", "loog.ini.corrupt"}));
  }
  EXPECT_EQ(read_whole_file(folder / "loog.ini.corrupt"), damaged);
  SimpleIniFile& ini = reopened();
  EXPECT_EQ(ini.read("2", "Code", ""), "Kept");
  EXPECT_EQ(ini.read("4", "Code", ""), "New");

  // A second damaged file does not take the place of the first one set aside.
  ASSERT_TRUE(write_file_atomically(path, "junk\n"));
  ini.open(path);
  ini.write("5", "Code", "x");
  ASSERT_TRUE(ini.close());
  EXPECT_EQ(TempFolder::names_in(folder.path()),
            (std::vector<std::string>{"loog.ini", "loog.ini.corrupt", "loog.ini.corrupt.2"}));
}

TEST_F(IniFileTest, MissingFileReadsAsEmptyAndIsCreatedOnlyWhenWritten) {
  const auto nested = folder.path() / "data" / "mykeys.ini";
  ASSERT_TRUE(reader.open(nested));
  EXPECT_FALSE(reader.section_exists("12"));
  EXPECT_EQ(reader.read("12", "key", "0"), "0");
  EXPECT_EQ(reader.read_number("12", "idkey", 0), 0);
  ASSERT_TRUE(reader.close());
  EXPECT_FALSE(std::filesystem::exists(nested));

  ASSERT_TRUE(reader.open(nested));
  ASSERT_TRUE(reader.write("12", "key", "AB-12"));
  ASSERT_TRUE(reader.close());
  SimpleIniFile again;
  again.open(nested);
  EXPECT_EQ(again.read("12", "key", "0"), "AB-12");
}

TEST_F(IniFileTest, CloseWritesAtomicallyAndOnlyWhenSomethingChanged) {
  writer.open(path);
  writer.write("2", "Code", "one");
  ASSERT_TRUE(writer.close());
  EXPECT_EQ(TempFolder::names_in(folder.path()), std::vector<std::string>{"loog.ini"});

  const auto before = std::filesystem::last_write_time(path);
  std::filesystem::last_write_time(path, before - std::chrono::hours(1));
  writer.open(path);
  writer.write("2", "Code", "one");  // the same value: nothing to write
  ASSERT_TRUE(writer.close());
  EXPECT_EQ(std::filesystem::last_write_time(path), before - std::chrono::hours(1));
  EXPECT_EQ(TempFolder::names_in(folder.path()), std::vector<std::string>{"loog.ini"});
}

TEST_F(IniFileTest, PendingWritesAreSavedWhenTheObjectEnds) {
  {
    SimpleIniFile ini;
    ini.open(path);
    ini.write("7", "Code", "kept");
  }
  reader.open(path);
  EXPECT_EQ(reader.read("7", "Code", ""), "kept");
}

TEST_F(IniFileTest, AFileThatCannotBeReadIsNeverReplaced) {
  std::filesystem::create_directory(path);
  EXPECT_FALSE(writer.open(path));
  EXPECT_FALSE(writer.section_exists("2"));
  writer.write("2", "Code", "new");
  EXPECT_FALSE(writer.close());
  EXPECT_TRUE(std::filesystem::is_directory(path));
}

TEST_F(IniFileTest, ListsEverySectionByTheNameItWasWrittenWith) {
  writer.open(path);
  for (const char* name : {"2", "10000", "odd]name", " spaced "}) writer.write(name, "Code", "x");
  std::vector<std::string> names = reopened().sections();
  std::sort(names.begin(), names.end());
  EXPECT_EQ(names, (std::vector<std::string>{" spaced ", "10000", "2", "odd]name"}));
}

TEST_F(IniFileTest, RefusesEmptyNamesAndWritesWithoutAnOpenFile) {
  EXPECT_FALSE(writer.write("2", "Code", "no file open"));
  writer.open(path);
  EXPECT_FALSE(writer.write("", "Code", "x"));
  EXPECT_FALSE(writer.write("2", "", "x"));
  EXPECT_TRUE(writer.write("2", "Code", "x"));
  SimpleIniFile& ini = reopened();
  EXPECT_EQ(ini.read("2", "Code", ""), "x");
  EXPECT_EQ(ini.read("", "Code", "fallback"), "fallback");
}

TEST_F(IniFileTest, NumbersReadWithFallbackAndWriteAsPlainDecimalText) {
  struct Case {
    std::string stored;
    double expected;
  };
  const std::vector<Case> cases = {
      {"12", 12},    {"-3", -3}, {"29000000.25", 29000000.25},
      {"1e3", 1000}, {" 7 ", 7}, {"abc", -1},
      {"12abc", -1}, {"", -1},   {"0x10", -1},
      {"1.5.2", -1},
  };
  writer.open(path);
  for (std::size_t i = 0; i < cases.size(); ++i) {
    writer.write("n", std::to_string(i), cases[i].stored);
  }
  writer.write_number("w", "integer", 4235519);
  writer.write_number("w", "fraction", 0.1);
  writer.write_number("w", "negative", -600);
  SimpleIniFile& ini = reopened();
  for (std::size_t i = 0; i < cases.size(); ++i) {
    EXPECT_EQ(ini.read_number("n", std::to_string(i), -1), cases[i].expected)
        << '"' << cases[i].stored << '"';
  }
  EXPECT_EQ(ini.read_number("n", "absent", 42), 42);
  EXPECT_EQ(ini.read("w", "integer", ""), "4235519");
  EXPECT_EQ(ini.read("w", "fraction", ""), "0.1");
  EXPECT_EQ(ini.read("w", "negative", ""), "-600");
  EXPECT_EQ(ini.read_number("w", "fraction", 0), 0.1);
}

}  // namespace
