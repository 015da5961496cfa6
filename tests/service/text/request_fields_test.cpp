// Decoding form bodies and the forms of addresses and codes.

#include <gtest/gtest.h>

#include "service/text/field_rules.h"
#include "service/text/form_body.h"
#include "service/text/utf8_text.h"

namespace codeswap {
namespace {

TEST(FormBody, DecodesWhatTheAppEncodes) {
  struct Case {
    const char* body;
    const char* name;
    const char* value;
  };
  const Case cases[] = {
      {"a=1", "a", "1"},
      {"a=", "a", ""},
      {"a=x+y", "a", "x y"},
      {"a=x%2By", "a", "x+y"},
      {"a=%40%2e%2E", "a", "@.."},
      {"a=%C3%A9", "a", "\xc3\xa9"},
      {"a=%F0%9F%98%80", "a", "\xf0\x9f\x98\x80"},
      {"a=b=c", "a", "b=c"},
      {"x=1&a=%26", "a", "&"},
      {"%61=1", "a", "1"},
  };
  for (const auto& c : cases) {
    const auto form = FormBody::decode(c.body);
    ASSERT_TRUE(form) << c.body;
    ASSERT_NE(form->find(c.name), nullptr) << c.body;
    EXPECT_EQ(*form->find(c.name), c.value) << c.body;
  }
}

TEST(FormBody, RefusesMalformedBodies) {
  for (const char* body :
       {"a", "=1", "a=1&", "&a=1", "a=1&&b=2", "a=1&a=2", "a=%", "a=%1", "a=%zz", "a=%C3",
        "a=%C3%28", "a=%C0%80", "a=%ED%BF%BF", "a=%F4%90%80%80", "a=\x80", "a%=1", "%61=1&a=2"}) {
    EXPECT_FALSE(FormBody::decode(body)) << body;
  }
  EXPECT_TRUE(FormBody::decode(""));

  // Bodies of many pairs take another way to find a repeated name.
  std::string many;
  for (int i = 0; i < 500; ++i) many += "n" + std::to_string(i) + "=1&";
  EXPECT_TRUE(FormBody::decode(many + "last=1"));
  EXPECT_FALSE(FormBody::decode(many + "n250=2"));
}

// The server hands a CheckEmail to a worker by this look, however its pair is encoded, so that
// no encoding lets it hold up an event loop while a mail server is slow.
TEST(FormBody, FindsOnePairWithoutDecodingTheRest) {
  struct Case {
    const char* body;
    bool found;
  };
  const Case cases[] = {
      {"Action=CheckEmail&s=1", true},
      {"s=1&Action=CheckEmail", true},
      {"Action=Check%45mail", true},
      {"%41ction=CheckEmail", true},
      {"Action=CheckEmail&%zz", true},  // malformed: decode() refuses it later
      {"Action=GetList&x=CheckEmail", false},
      {"Action=CheckEmail2", false},
      {"Action=Check+Email", false},
      {"xAction=CheckEmail", false},
      {"Action", false},
      {"", false},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(FormBody::has_pair(c.body, "Action", "CheckEmail"), c.found) << c.body;
  }
}

// Long ASCII runs are checked eight bytes at a time: a bad byte at any place of a long text,
// and a sequence across the end of a run, must still count.
TEST(Utf8Text, ChecksEveryByteOfLongText) {
  const std::string run = "abcdefghijklmnop";  // two runs of eight
  for (std::size_t at = 0; at <= run.size(); ++at) {
    for (const std::string bad : {"\x80", "\xC3", "\xC0\x80", "\xED\xA0\x80", "\xF4\x90\x80\x80"}) {
      const std::string text = run.substr(0, at) + bad + run.substr(at);
      EXPECT_FALSE(is_valid_utf8(text)) << at << " " << text;
      EXPECT_FALSE(is_ascii(text)) << at << " " << text;
    }
    const std::string good = run.substr(0, at) + "\xC3\xA9\xF0\x9F\x98\x80" + run.substr(at);
    EXPECT_EQ(utf8_length(good), run.size() + 2) << at;
    EXPECT_TRUE(is_ascii(run.substr(0, at)));
  }
}

TEST(FieldRules, AcceptsEveryAddressTheAppAccepts) {
  const char* accepted[] = {
      "a@b.cd",  "first.last@example.com", "a.b.c@mail.example.org", "x_y-z@d-e.fg", "a@.com",
      "A1@B2.C3"};
  const char* refused[] = {
      "Email",  "",          "a@b.c",     "a@@b.com",    "a@b@c.com",      "@b.com",
      "a@bcom", "a b@c.com", "a+b@c.com", "a@c.com\r\n", "\xc3\xa9@c.com", "a@c.com;drop"};
  for (const char* text : accepted) EXPECT_TRUE(is_email_address(text)) << text;
  for (const char* text : refused) EXPECT_FALSE(is_email_address(text)) << text;
  EXPECT_FALSE(is_email_address(std::string(250, 'a') + "@b.com"));
}

TEST(FieldRules, CodesAndNumbers) {
  for (const char* code : {"A", "abc-123.XYZ", "-", ".", "0"}) EXPECT_TRUE(is_code_text(code));
  for (const char* code : {"", "a b", "a_b", "a+b", "a/b", "\xc3\xa9"}) {
    EXPECT_FALSE(is_code_text(code)) << code;
  }
  EXPECT_TRUE(is_code_text(std::string(64, '9')));
  EXPECT_FALSE(is_code_text(std::string(65, '9')));

  EXPECT_EQ(parse_decimal("0"), 0);
  EXPECT_EQ(parse_decimal("101"), 101);
  EXPECT_EQ(parse_decimal("999999999999999999"), 999999999999999999);
  for (const char* text : {"", "-1", "+1", "1.0", "1e3", " 1", "0x10", "1234567890123456789"}) {
    EXPECT_FALSE(parse_decimal(text)) << text;
  }
}

}  // namespace
}  // namespace codeswap
