#include "platform/render/text_layout.h"

#include <gtest/gtest.h>

#include "platform/assets/asset_store.h"
#include "platform/render/recording_renderer.h"

namespace platform {
namespace {

TEST(TextMarkup, HashBreaksLinesAndEscapedHashIsLiteral) {
  struct Case {
    std::string text;
    std::vector<std::string> lines;
  } cases[] = {
      {"one", {"one"}}, {"one#two", {"one", "two"}}, {"a\\#1", {"a#1"}},
      {"#", {"", ""}},  {"x\\#y#z", {"x#y", "z"}},   {"trailing\\", {"trailing\\"}},
  };
  // A backslash is special just before a hash; at the end of the text it stays. A lone "#"
  // separates two empty lines.
  for (const Case& c : cases) EXPECT_EQ(split_markup(c.text), c.lines) << c.text;
}

TEST(TextMarkup, EscapingDrawsATextAsItStands) {
  // "a\\#b" already looks escaped, so its own backslash has to survive the round trip too.
  for (const std::string text : {"Guild #1", "a\\#b", "##", "plain", ""})
    EXPECT_EQ(split_markup(escape_markup(text)), std::vector<std::string>{text}) << text;
}

TEST(Utf8, EachCharacterIsReadWholeAndEachBrokenByteAloneAsAReplacement) {
  struct Case {
    std::string text;
    std::vector<char32_t> read;
  } cases[] = {
      {"a\xc3\xa9\xe6\x98\x9f\xf0\x9f\x8e\xae", {U'a', U'\u00e9', U'\u661f', U'\U0001F3AE'}},
      {"\xe6\x98", {U'\uFFFD', U'\uFFFD'}},                 // cut inside a character
      {"\x80z", {U'\uFFFD', U'z'}},                         // a stray continuation byte
      {"\xc3(", {U'\uFFFD', U'('}},                         // a lead byte without its follower
      {"\xc0\xaf", {U'\uFFFD', U'\uFFFD'}},                 // an overlong "/"
      {"\xed\xa0\x80", {U'\uFFFD', U'\uFFFD', U'\uFFFD'}},  // a surrogate
      {"\xff", {U'\uFFFD'}},
  };
  for (const Case& c : cases) {
    std::vector<char32_t> read;
    // next_code_point moves i past what it read. It must advance by at least one byte on broken
    // input too, or this loop would never end.
    for (size_t i = 0; i < c.text.size();) read.push_back(next_code_point(c.text, i));
    EXPECT_EQ(read, c.read) << c.text;
  }
}

TEST(TextLayout, MeasuresLinesAndWrapsAtWords) {
  FixedWidthMetrics m(10, 20);
  // The first -1 leaves the line distance at the font's line height, the second turns wrapping
  // off.
  TextLayout one = layout_text(m, 0, "ab#cdef", -1, -1);
  EXPECT_EQ(one.lines.size(), 2u);
  EXPECT_DOUBLE_EQ(one.width, 40);
  EXPECT_DOUBLE_EQ(one.height, 40);  // two lines of 20

  TextLayout sep = layout_text(m, 0, "ab#cd#ef", 50, -1);
  EXPECT_DOUBLE_EQ(sep.height, 120);  // line tops 0, 50, 100, plus one line height

  // "aaa bbb" is 7 characters, 70 wide, and fits in 75; adding " ccc" would make it 110.
  TextLayout wrapped = layout_text(m, 0, "aaa bbb ccc", -1, 75);
  ASSERT_EQ(wrapped.lines.size(), 2u);
  EXPECT_EQ(wrapped.lines[0].text, "aaa bbb");
  EXPECT_EQ(wrapped.lines[1].text, "ccc");
  // A word longer than the width stands alone rather than being lost.
  TextLayout long_word = layout_text(m, 0, "abcdefghij k", -1, 30);
  EXPECT_EQ(long_word.lines[0].text, "abcdefghij");
}

TEST(TextLayout, RendererDrawsTheLaidOutLinesWithItsState) {
  AssetStore assets;
  FixedWidthMetrics m(10, 20);
  RecordingRenderer r(assets, m);
  r.set_font(3);
  r.set_halign(HAlign::right);
  r.set_colour(4235519);
  r.draw_text(100, 50, "price: \\#1#each");
  const auto texts = r.texts();
  // Both lines belong to one recorded text call, with the split kept in its lines.
  ASSERT_EQ(texts.size(), 1u);
  EXPECT_EQ(texts[0].font, 3);
  EXPECT_EQ(texts[0].halign, HAlign::right);
  EXPECT_EQ(texts[0].colours[0], 4235519);
  ASSERT_EQ(r.calls[0].lines.size(), 2u);
  EXPECT_EQ(r.calls[0].lines[0].text, "price: #1");
  // "price: #1" has 9 characters; counting the backslash would give 100.
  EXPECT_DOUBLE_EQ(r.text_width("price: \\#1#each"), 90);
  EXPECT_DOUBLE_EQ(r.text_height("price: \\#1#each"), 40);
}

}  // namespace
}  // namespace platform
