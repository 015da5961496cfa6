/*
 * Checks that unexpected service replies turn into empty optionals instead of exceptions.
 * parse_object takes the raw body and accepts one complete JSON object; the member readers then
 * fetch a field by name as a number, as text or with its kind kept. The fixture's reply is shared
 * by the reader tests, which cover both the members a reader accepts and those it turns down.
 */
#include "platform/json/json_reader.h"

#include <gtest/gtest.h>

#include <string>

namespace platform {

namespace {

struct ParseCase {
  const char* text;
  bool is_object;
};

// Whitespace around the object is accepted but further text is not: {"a":1}{"b":2} fails as a
// whole instead of yielding its first object. Invalid UTF-8 inside a string also fails.
TEST(ParseObject, AcceptsOnlyAnObject) {
  const ParseCase cases[] = {
      {R"({"data":[{"idd":"1"}],"update":0})", true},
      {"{}", true},
      {"  {\"a\":1}\n", true},
      {"[]", false},
      {R"([{"data":[]}])", false},
      {"12", false},
      {"\"text\"", false},
      {"true", false},
      {"null", false},
      {"", false},
      {"   ", false},
      {"{", false},
      {R"({"a":1} trailing)", false},
      {R"({"a":1}{"b":2})", false},
      {"{'a':1}", false},
      {"<!DOCTYPE html><html><body>502 Bad Gateway</body></html>", false},
      {"<html><head><title>{\"a\":1}</title></head></html>", false},
      {"{\"a\":\"\xff\xfe\"}", false},
  };
  for (const ParseCase& c : cases) {
    SCOPED_TRACE(c.text);
    const auto object = parse_object(c.text);
    EXPECT_EQ(object.has_value(), c.is_object);
    if (object) {
      EXPECT_TRUE(object->is_object());
    }
  }
}

TEST(ParseObject, KeepsMembers) {
  const auto object = parse_object(R"({"default":1,"data":[{"idd":"7"}]})");
  ASSERT_TRUE(object);
  EXPECT_TRUE(object->contains("default"));
  ASSERT_TRUE((*object)["data"].is_array());
  EXPECT_EQ(member_text((*object)["data"][0], "idd"), "7");
}

// One reply object with every kind of member, read by each reader.
class MemberReaders : public ::testing::Test {
 protected:
  // This literal must stay a valid object, because the optional is dereferenced without a check.
  nlohmann::json reply = *parse_object(R"({
    "n": 3, "neg": -2, "f": 1.5, "big": 18446744073709551615,
    "numtext": "12", "text": "abc", "empty": "", "spaced": " 12",
    "yes": true, "nothing": null, "list": [1], "obj": {"a": 1}
  })");
};

TEST_F(MemberReaders, Number) {
  EXPECT_EQ(member_number(reply, "n"), 3.0);
  EXPECT_EQ(member_number(reply, "neg"), -2.0);
  EXPECT_EQ(member_number(reply, "f"), 1.5);
  EXPECT_EQ(member_number(reply, "numtext"), 12.0);
  // Failure is nullopt and not 0, so a caller can tell an unusable member from a zero that was
  // sent. The leading space alone rules out "spaced".
  for (const char* name : {"text", "empty", "spaced", "yes", "nothing", "list", "obj", "missing"}) {
    SCOPED_TRACE(name);
    EXPECT_EQ(member_number(reply, name), std::nullopt);
  }
}

TEST_F(MemberReaders, Text) {
  EXPECT_EQ(member_text(reply, "text"), "abc");
  EXPECT_EQ(member_text(reply, "empty"), "");
  EXPECT_EQ(member_text(reply, "numtext"), "12");
  EXPECT_EQ(member_text(reply, "n"), "3");
  EXPECT_EQ(member_text(reply, "neg"), "-2");
  EXPECT_EQ(member_text(reply, "f"), "1.5");
  // This is 2^64 - 1, which a double cannot hold, so the exact digits show that the text does not
  // pass through floating point.
  EXPECT_EQ(member_text(reply, "big"), "18446744073709551615");
  for (const char* name : {"yes", "nothing", "list", "obj", "missing"}) {
    SCOPED_TRACE(name);
    EXPECT_EQ(member_text(reply, name), std::nullopt);
  }
}

TEST_F(MemberReaders, AsReceivedKeepsTheKind) {
  EXPECT_EQ(member_as_received(reply, "n"), AsReceived::from_integer(3));
  EXPECT_EQ(member_as_received(reply, "numtext"), AsReceived::from_text("12"));
  // A null member counts as missing here, whereas AsReceived::from_json turns null into empty
  // text.
  EXPECT_EQ(member_as_received(reply, "nothing"), std::nullopt);
  EXPECT_EQ(member_as_received(reply, "missing"), std::nullopt);
}

TEST(MemberReadersOnNonObjects, GiveNothingInsteadOfThrowing) {
  for (const char* text : {"[1,2]", "\"n\"", "5", "null"}) {
    SCOPED_TRACE(text);
    // Looking up a name in a const array or scalar makes nlohmann::json throw, so the readers have
    // to check for an object first.
    const nlohmann::json value = nlohmann::json::parse(text);
    EXPECT_EQ(member_number(value, "n"), std::nullopt);
    EXPECT_EQ(member_text(value, "n"), std::nullopt);
    EXPECT_EQ(member_as_received(value, "n"), std::nullopt);
  }
}

}  // namespace

}  // namespace platform
