#include "app/validation.h"

#include <gtest/gtest.h>

#include <string>

namespace codeswap {
namespace {

TEST(StringIsEmail, AcceptsOnlyTheAddressesOfTheRules) {
  struct Case {
    const char* text;
    int expected;
  } cases[] = {
      {"ann@example.com", 1},
      {"a.b.c@mail.example.org", 1},   // two dots before the "@" and a dotted domain
      {"ann@.example.com", 1},         // the domain may start with "." right after the "@"
      {"first_last-1@host.io", 1},
      {"ann@example.c", 0},            // one character after the last "."
      {"ann@@example.com", 0},
      {"ann@b@example.com", 0},
      {"ann@example.com.", 0},
      {"ann@example.com-", 0},
      {"ann.lee@example", 0},          // the only "." comes before the "@"
      {"annexample.com", 0},
      {"ann@examplecom", 0},
      {".ann@example.com", 0},
      {"ann lee@example.com", 0},
      {"ann+tag@example.com", 0},
      {"", 0},
      {"@", 0},
      {"ann@ex\xC3\xA9mple.com", 0},
  };
  for (const Case& c : cases) EXPECT_EQ(string_is_email(c.text), c.expected) << c.text;
}

TEST(StringIsEmail, TakesNoAddressLongerThanTheServiceDoes) {
  const std::string domain = "@example.com";
  EXPECT_EQ(string_is_email(std::string(254 - domain.size(), 'a') + domain), 1);
  EXPECT_EQ(string_is_email(std::string(255 - domain.size(), 'a') + domain), 0);
}

TEST(CodeCanBePosted, OneTo64AcceptableCharacters) {
  struct Case {
    std::string code;
    bool ok;
  } cases[] = {{"AB-12", true},
               {"--", true},
               {std::string(64, 'a'), true},
               {"", false},
               {std::string(65, 'a'), false},
               {"AB 12", false}};
  for (const Case& c : cases) EXPECT_EQ(code_can_be_posted(c.code), c.ok) << c.code;
}

TEST(CodeIsAcceptable, LettersDigitsDashesAndDotsOnly) {
  struct Case {
    const char* code;
    bool ok;
  } cases[] = {{"AB12-cd.9", true}, {"---...", true}, {"", true},        {"AB 12", false},
               {"AB_12", false},    {"ab/12", false}, {"\xC3\xA9", false}, {"12\n", false}};
  for (const Case& c : cases) EXPECT_EQ(code_is_acceptable(c.code), c.ok) << c.code;
}

}  // namespace
}  // namespace codeswap
