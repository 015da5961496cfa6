// Text taken in from outside: repaired into UTF-8 and cut between characters.
#include "app/incoming_text.h"

#include <gtest/gtest.h>

namespace codeswap {
namespace {

TEST(IncomingText, RepairsWhatIsNoUtf8AndCutsBetweenCharacters) {
  const std::string bad = "\xEF\xBF\xBD";  // U+FFFD
  struct Case {
    std::string in;
    size_t bound;
    std::string out;
  } cases[] = {
      {"Caf\xC3\xA9", 4, "Caf\xC3\xA9"},
      {"Caf\xC3\xA9", 3, "Caf"},
      {"\xE6\x97\xA5\xE6\x9C\xAC", 1, "\xE6\x97\xA5"},
      {"\xF0\x9F\x8E\xAE!", 2, "\xF0\x9F\x8E\xAE!"},
      {"a\xFF"
       "b",
       9, "a" + bad + "b"},
      {"cut \xC3", 9, "cut " + bad},                   // a character cut short
      {"\xC0\xAF", 9, bad + bad},                      // an overlong "/"
      {"\xED\xA0\x80", 9, bad + bad + bad},            // a surrogate
      {"\xF4\x90\x80\x80", 9, bad + bad + bad + bad},  // past U+10FFFF
      {"\xE2\x82"
       "A",
       9, bad + bad + "A"},
      {"", 9, ""},
  };
  for (const Case& c : cases) EXPECT_EQ(incoming_text(c.in, c.bound), c.out) << c.in;
  EXPECT_EQ(char_count("Caf\xC3\xA9 \xFF"), 6u);
}

}  // namespace
}  // namespace codeswap
