#include "service/web/html_escape.h"

#include <gtest/gtest.h>

#include <string>

namespace codeswap {
namespace {

struct EscapeCase {
  std::string text;
  std::string html;
};

TEST(HtmlEscape, WritesMarkupCharactersAsReferences) {
  const EscapeCase cases[] = {
      {"Starfall Tactics", "Starfall Tactics"},
      {"<script>alert(1)</script>", "&lt;script&gt;alert(1)&lt;/script&gt;"},
      {"Moss & Mortar", "Moss &amp; Mortar"},
      {"&amp;", "&amp;amp;"},  // already escaped text is text too
      {"\" onmouseover=\"x", "&quot; onmouseover=&quot;x"},
      {"it's", "it&#39;s"},
      {"https://a.example.com/?x=1&y=2", "https://a.example.com/?x=1&amp;y=2"},
      {"Caf\xc3\xa9 \xe6\x98\x9f", "Caf\xc3\xa9 \xe6\x98\x9f"},  // UTF-8 passes as it is
      {"", ""},
      // Control characters never reach a page, C0, DEL and C1 alike.
      {std::string("Nul\0Name", 8), "Nul\xef\xbf\xbdName"},
      {"Tab\tNew\nLine\r", "Tab\xef\xbf\xbdNew\xef\xbf\xbdLine\xef\xbf\xbd"},
      {"Del\x7f", "Del\xef\xbf\xbd"},
      {"C1\xc2\x85 \xc2\x9f", "C1\xef\xbf\xbd \xef\xbf\xbd"},
      {"\xc2\xa0\xc3\x85", "\xc2\xa0\xc3\x85"},  // no-break space and Å are text
  };
  for (const auto& c : cases) EXPECT_EQ(html_escape(c.text), c.html) << c.text;
}

}  // namespace
}  // namespace codeswap
