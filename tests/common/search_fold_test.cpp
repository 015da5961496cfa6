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
      {"Bad \xff byte", ""},  // not UTF-8
      {"\xc3\x28", ""},       // a lead byte without its continuation
      {"\xed\xa0\x80", ""},   // a surrogate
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

}  // namespace
}  // namespace codeswap
