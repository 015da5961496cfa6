#pragma once

#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <string_view>

namespace platform {

// A value the service sent (an id, a count, a flag) that the app keeps and sends back unchanged:
// a JSON number or text, held as its spelling. Integers keep their decimal digits exactly, however
// large (up to 64 bits); no ".0" is ever added.
class AsReceived {
 public:
  AsReceived() = default;

  // Text stays text and a number keeps its spelling. Anything else (null, true, false, an object,
  // an array) is the empty text, which reads as the number 0.
  static AsReceived from_json(const nlohmann::json& value);
  static AsReceived from_text(std::string text);
  static AsReceived from_integer(long long value);

  // The whole text as a decimal number ("12", "-3", "1.5", "2e3"); nullopt for anything else,
  // including "", " 12", "12abc", "0x1f", "inf" and "nan".
  static std::optional<double> parse_number(std::string_view text);

  // The value as sent, for drawing it and for writing it into a request.
  const std::string& to_text() const { return text_; }
  // The value as a number: text that is no number reads as 0.
  double to_number() const;
  bool is_number() const { return number_; }

  // Equal when both the kind and the spelling are: the number 12 is not the text "12".
  bool operator==(const AsReceived&) const = default;

 private:
  std::string text_;
  bool number_ = false;
};

}  // namespace platform
