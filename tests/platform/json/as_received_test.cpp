/*
 * Pins down a value that remembers whether the service sent a number or a string and gives back
 * its exact spelling. Table rows are parsed as JSON, converted once and then read as text, as a
 * number and by kind. JSON that is neither a number nor a string reads as empty text.
 */
#include "platform/json/as_received.h"

#include <gtest/gtest.h>

#include <string>

namespace platform {

namespace {

// is_number tells the JSON kind, not whether the text is numeric: "12" in quotes reads as 12 but
// is no number. Text that is not wholly a finite decimal, such as "12abc" or "1e999", reads as 0.
struct RoundTrip {
  const char* json;  // the value as the service writes it
  const char* text;  // what the app draws and sends back
  double number;     // what it reads as a number
  bool is_number;
};

// 9007199254740993 is 2^53 + 1, which a double rounds to ...992, so its text cannot be made from
// the double.
TEST(AsReceived, KeepsTheSpellingOfWhatWasSent) {
  const RoundTrip cases[] = {
      {"12", "12", 12, true},
      {"\"12\"", "12", 12, false},
      {"0", "0", 0, true},
      {"\"0\"", "0", 0, false},
      {"-7", "-7", -7, true},
      {"1.5", "1.5", 1.5, true},
      {"\"1.5\"", "1.5", 1.5, false},
      {"2.0", "2.0", 2, true},
      {"9007199254740993", "9007199254740993", 9007199254740993.0, true},
      {"18446744073709551615", "18446744073709551615", 18446744073709551615.0, true},
      {"-9223372036854775808", "-9223372036854775808", -9223372036854775808.0, true},
      {"\"98765432109876543210\"", "98765432109876543210", 98765432109876543210.0, false},
      {"\"\"", "", 0, false},
      {"\"abc\"", "abc", 0, false},
      {"\"12abc\"", "12abc", 0, false},
      {"\" 12\"", " 12", 0, false},
      {"\"0x10\"", "0x10", 0, false},
      {"\"nan\"", "nan", 0, false},
      {"\"inf\"", "inf", 0, false},
      {"\"1e999\"", "1e999", 0, false},
      {"null", "", 0, false},
      {"true", "", 0, false},
      {"[12]", "", 0, false},
      {"{\"a\":12}", "", 0, false},
  };
  for (const RoundTrip& c : cases) {
    SCOPED_TRACE(c.json);
    const AsReceived value = AsReceived::from_json(nlohmann::json::parse(c.json));
    EXPECT_EQ(value.to_text(), c.text);
    EXPECT_EQ(value.to_number(), c.number);
    EXPECT_EQ(value.is_number(), c.is_number);
  }
}

TEST(AsReceived, AnIntegerNeverGainsAFraction) {
  // Ids go back to the service in request bodies, where "5.0" would name no row.
  const auto reply = nlohmann::json::parse(R"({"idd": 5, "iduser": 1234567890123})");
  EXPECT_EQ(AsReceived::from_json(reply["idd"]).to_text(), "5");
  EXPECT_EQ(AsReceived::from_json(reply["iduser"]).to_text(), "1234567890123");
  EXPECT_EQ(AsReceived::from_integer(0).to_text(), "0");
  EXPECT_EQ(AsReceived::from_integer(-42).to_text(), "-42");
}

TEST(AsReceived, ComparesKindAndSpelling) {
  EXPECT_EQ(AsReceived::from_json(12), AsReceived::from_integer(12));
  EXPECT_EQ(AsReceived::from_json("12"), AsReceived::from_text("12"));
  // Both spell 12, but the kinds differ; the next pair has one kind and differs by its leading
  // zero.
  EXPECT_NE(AsReceived::from_integer(12), AsReceived::from_text("12"));
  EXPECT_NE(AsReceived::from_text("12"), AsReceived::from_text("012"));
  EXPECT_EQ(AsReceived(), AsReceived::from_text(""));
  EXPECT_EQ(AsReceived().to_number(), 0);
}

}  // namespace

}  // namespace platform
