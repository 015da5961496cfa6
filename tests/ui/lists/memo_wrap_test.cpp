// Word wrapping of a memo into rows.
#include "ui/lists/memo_wrap.h"

#include <gtest/gtest.h>

namespace ui {
namespace {

struct WrapCase {
  const char* name;
  std::string text;
  double limit;
  std::vector<std::string> rows;
};

class MemoWrapTest : public ::testing::TestWithParam<WrapCase> {};

TEST_P(MemoWrapTest, WrapsAtWordsAndBreaks) {
  const WrapCase& c = GetParam();
  // Every character 10 px wide.
  const auto width = [](std::string_view s) { return 10.0 * s.size(); };
  EXPECT_EQ(memo_wrap(c.text, c.limit, width), c.rows);
}

INSTANTIATE_TEST_SUITE_P(
    Texts, MemoWrapTest,
    ::testing::Values(
        WrapCase{"WordsKeepTheirSpace", "one two three four", 100, {"one two ", "three ", "four "}},
        WrapCase{"HashEndsARow", "one#two", 1000, {"one ", "two "}},
        WrapCase{"LineFeedEndsARow", "one\ntwo", 1000, {"one ", "two "}},
        WrapCase{"EscapedHashStaysInItsWord", "a\\#b c", 1000, {"a\\#b c "}},
        WrapCase{"CarriageReturnsAreDropped", "ab\r\ncd", 1000, {"ab ", "cd "}},
        WrapCase{"TwoBreaksLeaveABlankRow", "a##b", 1000, {"a ", " ", "b "}},
        WrapCase{"OneCharacter", "x", 1000, {"x "}}, WrapCase{"Empty", "", 1000, {}}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace ui
