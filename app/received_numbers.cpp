#include "app/received_numbers.h"

#include <charconv>
#include <climits>
#include <cmath>

#include "platform/json/json_reader.h"

namespace codeswap {
namespace {

// 2^63: the first double past what a long long holds.
constexpr double past_64_bits = 9223372036854775808.0;

const nlohmann::json* member(const nlohmann::json& object, std::string_view name) {
  if (!object.is_object()) return nullptr;
  const auto it = object.find(std::string(name));
  return it == object.end() ? nullptr : &*it;
}

}  // namespace

std::optional<long long> exact_integer(double value) {
  if (!std::isfinite(value) || std::trunc(value) != value) return std::nullopt;
  if (value < -past_64_bits || value >= past_64_bits) return std::nullopt;
  return static_cast<long long>(value);
}

std::optional<long long> exact_integer(std::string_view text) {
  long long whole = 0;
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), whole);
  if (error == std::errc() && end == text.data() + text.size() && !text.empty()) return whole;
  // "1e2" or "3.0"; digits beyond 64 bits fail above and stay out of range here.
  const std::optional<double> number = platform::AsReceived::parse_number(text);
  return number ? exact_integer(*number) : std::nullopt;
}

std::optional<long long> exact_integer_member(const nlohmann::json& object, std::string_view name) {
  const nlohmann::json* m = member(object, name);
  if (!m) return std::nullopt;
  if (m->is_number_unsigned()) {  // checked first: is_number_integer() holds for it too
    const auto v = m->get<unsigned long long>();
    return v <= static_cast<unsigned long long>(LLONG_MAX) ? std::optional<long long>(v)
                                                           : std::nullopt;
  }
  if (m->is_number_integer()) return m->get<long long>();
  if (m->is_number_float()) return exact_integer(m->get<double>());
  if (m->is_string()) return exact_integer(m->get_ref<const std::string&>());
  return std::nullopt;
}

int protocol_number(const nlohmann::json& object, std::string_view name, int fallback) {
  const std::optional<long long> v = exact_integer_member(object, name);
  return v && *v >= INT_MIN && *v <= INT_MAX ? static_cast<int>(*v) : fallback;
}

std::optional<platform::AsReceived> received_id(const nlohmann::json& object,
                                                std::string_view name) {
  const nlohmann::json* m = member(object, name);
  if (!m) return std::nullopt;
  if (m->is_string()) return platform::AsReceived::from_json(*m);
  if (m->is_number() && exact_integer_member(object, name))
    return platform::AsReceived::from_json(*m);
  return std::nullopt;
}

}  // namespace codeswap
