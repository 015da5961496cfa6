#include "common/search_fold.h"

#include <gtest/gtest.h>

#include <string>

namespace codeswap {
namespace {

struct FoldCase {
  std::string text;
  std::string folded;
};

TEST(SearchFold, FoldsCaseAccentsAndCompatibilityForms) {
  const FoldCase cases[] = {
      {"Starfall Tactics", "starfall tactics"},
      {"Caf\xc3\xa9 \xc3\x89t\xc3\xa9", "cafe ete"},  // Café Été, precomposed
      {"Cafe\xcc\x81", "cafe"},                       // e + combining acute
      {"Stra\xc3\x9f"
       "e",
       "strasse"},                                      // ß folds to ss
      {"\xef\xac\x81re", "fire"},                       // the ﬁ ligature
      {"\xef\xbc\xa1\xef\xbc\xa2\xef\xbc\xa3", "abc"},  // full-width ＡＢＣ
      {"\xce\x9f\xce\xb4\xcf\x8d\xcf\x83\xcf\x83\xce\xb5\xce\xb9\xce\xb1",
       "\xce\xbf\xce\xb4\xcf\x85\xcf\x83\xcf\x83\xce\xb5\xce\xb9\xce\xb1"},  // Οδύσσεια
      {"\xe6\x98\x9f\xe7\xa9\xba", "\xe6\x98\x9f\xe7\xa9\xba"},  // 星空: no case, unchanged
      {"", ""},
      {"Bad \xff byte", ""},            // not UTF-8
      {"\xc3\x28", ""},                 // a lead byte without its continuation
      {"\xed\xa0\x80", ""},             // a surrogate
      {"\xcf\x82", "\xcf\x83"},         // final sigma folds to sigma
      {"\xc4\xb0stanbul", "istanbul"},  // Turkish dotted capital I
      {"\xd0\x99", "\xd0\xb8"},         // Cyrillic Й: the breve is an accent
      // Voiced kana marks are not accents: ガンダム stays, カ + U+3099 composes to ガ,
      // パ keeps its handakuten, and half-width ｶﾞ is ガ.
      {"\xe3\x82\xac\xe3\x83\xb3\xe3\x83\x80\xe3\x83\xa0",
       "\xe3\x82\xac\xe3\x83\xb3\xe3\x83\x80\xe3\x83\xa0"},
      {"\xe3\x82\xab\xe3\x82\x99", "\xe3\x82\xac"},
      {"\xe3\x83\x91", "\xe3\x83\x91"},
      {"\xef\xbd\xb6\xef\xbe\x9e", "\xe3\x82\xac"},
      {"\xe0\xa4\xb9\xe0\xa4\xbf\xe0\xa4\xa8\xe0\xa5\x8d\xe0\xa4\xa6\xe0\xa5\x80",
       "\xe0\xa4\xb9\xe0\xa4\xbf\xe0\xa4\xa8\xe0\xa5\x8d\xe0\xa4\xa6\xe0\xa5\x80"},  // हिन्दी keeps
                                                                                     // its vowel
                                                                                     // signs
  };
  for (const auto& c : cases) EXPECT_EQ(search_fold(c.text), c.folded) << c.text;
}

TEST(SearchFold, CapitalsWithAccentsFindTheName) {
  const std::string name = search_fold("Caf\xc3\xa9 \xc3\x89t\xc3\xa9");
  for (const std::string query : {"\xc3\x89T\xc3\x89", "ete", "CAF\xc3\x89", "Cafe\xcc\x81 e"}) {
    EXPECT_NE(name.find(search_fold(query)), std::string::npos) << query;
  }
  EXPECT_EQ(name.find(search_fold("etes")), std::string::npos);
}

TEST(SearchFold, KanaWithAndWithoutVoicedMarksStayApart) {
  const std::string gundam = search_fold("\xe3\x82\xac\xe3\x83\xb3\xe3\x83\x80\xe3\x83\xa0");
  struct Case {
    std::string query;
    bool found;
  };
  const Case cases[] = {
      {"\xe3\x82\xab\xe3\x83\xb3\xe3\x82\xbf\xe3\x83\xa0", false},  // カンタム
      {"\xe3\x82\xac\xe3\x83\xb3", true},                           // ガン
      {"\xe3\x82\xab\xe3\x82\x99\xe3\x83\xb3", true},               // カ + U+3099, ン
      {"\xe3\x83\x80\xe3\x83\xa0", true},                           // ダム
      {"\xe3\x82\xbf\xe3\x83\xa0", false},                          // タム
  };
  for (const auto& c : cases) {
    EXPECT_EQ(gundam.find(search_fold(c.query)) != std::string::npos, c.found) << c.query;
  }
}

TEST(SearchFold, QueryKeyDropsSpacesOfAnyKindAround) {
  const FoldCase cases[] = {
      {"  Caf\xc3\xa9 ", "cafe"},
      {"\xc2\xa0"
       "cafe\xc2\xa0",
       "cafe"},  // no-break spaces
      {"\xe3\x80\x80"
       "cafe ete\xe3\x80\x80",
       "cafe ete"},  // ideographic spaces; the inner one stays
      {"\tcafe\n", "cafe"},
      {"   ", ""},
  };
  for (const auto& c : cases) EXPECT_EQ(search_query_key(c.text), c.folded) << c.text;
}

}  // namespace
}  // namespace codeswap
