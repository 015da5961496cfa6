#pragma once

#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <string_view>

#include "platform/json/as_received.h"

namespace platform {

// Reading service replies without exceptions: bad input gives nullopt, never a throw.

// The text decoded as one JSON object; nullopt for invalid text, an array or a bare value.
std::optional<nlohmann::json> parse_object(std::string_view text);

// A member that is a number, or text that reads as one; nullopt when missing or anything else.
std::optional<double> member_number(const nlohmann::json& object, std::string_view name);

// A member that is text, or a number as its spelling; nullopt when missing or anything else.
std::optional<std::string> member_text(const nlohmann::json& object, std::string_view name);

// A member that is text or a number, kept as received; nullopt when missing or anything else.
std::optional<AsReceived> member_as_received(const nlohmann::json& object, std::string_view name);

}  // namespace platform
