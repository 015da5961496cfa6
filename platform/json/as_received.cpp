#include "platform/json/as_received.h"

#include <cmath>
#include <utility>

#include "platform/json/decimal_number.h"

namespace platform {

AsReceived AsReceived::from_json(const nlohmann::json& value) {
  AsReceived received;
  if (value.is_string()) {
    received.text_ = value.get_ref<const std::string&>();
  } else if (value.is_number_unsigned()) {
    received.text_ = std::to_string(value.get<std::uint64_t>());
    received.number_ = true;
  } else if (value.is_number_integer()) {
    received.text_ = std::to_string(value.get<std::int64_t>());
    received.number_ = true;
  } else if (value.is_number_float()) {
    // The shortest spelling that reads back as the same double: 1.5 stays "1.5".
    received.text_ = value.dump();
    received.number_ = true;
  }
  return received;
}

AsReceived AsReceived::from_text(std::string text) {
  AsReceived received;
  received.text_ = std::move(text);
  return received;
}

AsReceived AsReceived::from_integer(long long value) {
  AsReceived received;
  received.text_ = std::to_string(value);
  received.number_ = true;
  return received;
}

std::optional<double> AsReceived::parse_number(std::string_view text) {
  const std::optional<double> number = parse_decimal(text);
  if (!number || !std::isfinite(*number)) return std::nullopt;
  return number;
}

double AsReceived::to_number() const { return parse_number(text_).value_or(0); }

}  // namespace platform
