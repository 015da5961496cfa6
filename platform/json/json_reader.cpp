#include "platform/json/json_reader.h"

namespace platform {

namespace {

// The member, or null when `object` is no object or lacks it.
const nlohmann::json* find_member(const nlohmann::json& object, std::string_view name) {
  if (!object.is_object()) return nullptr;
  const auto found = object.find(std::string(name));
  return found == object.end() ? nullptr : &*found;
}

}  // namespace

std::optional<nlohmann::json> parse_object(std::string_view text) {
  nlohmann::json value = nlohmann::json::parse(text.begin(), text.end(), nullptr, false);
  if (!value.is_object()) return std::nullopt;
  return value;
}

std::optional<double> member_number(const nlohmann::json& object, std::string_view name) {
  const nlohmann::json* member = find_member(object, name);
  if (member == nullptr) return std::nullopt;
  if (member->is_number()) return member->get<double>();
  if (member->is_string()) return AsReceived::parse_number(member->get_ref<const std::string&>());
  return std::nullopt;
}

std::optional<std::string> member_text(const nlohmann::json& object, std::string_view name) {
  std::optional<AsReceived> received = member_as_received(object, name);
  if (!received) return std::nullopt;
  return received->to_text();
}

std::optional<AsReceived> member_as_received(const nlohmann::json& object, std::string_view name) {
  const nlohmann::json* member = find_member(object, name);
  if (member == nullptr || !(member->is_string() || member->is_number())) return std::nullopt;
  return AsReceived::from_json(*member);
}

}  // namespace platform
