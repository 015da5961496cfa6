#pragma once
// Numbers that come from outside (service replies, the local files) read only as far as the app
// can hold them: a fraction where the protocol names an integer, or a value past 64 bits, counts
// as no value instead of being cast into garbage.

#include <nlohmann/json.hpp>
#include <optional>
#include <string_view>

#include "platform/json/as_received.h"

namespace codeswap {

// The value when it is exactly an integer within 64 bits.
std::optional<long long> exact_integer(double value);
// Text that reads as exactly such an integer ("12", "-3", "1e2"; not "1.5" or "1e30").
std::optional<long long> exact_integer(std::string_view text);
// A member that is a number, or numeric text, holding exactly such an integer.
std::optional<long long> exact_integer_member(const nlohmann::json& object, std::string_view name);

// A protocol number ("update", "valid", "error"): the member when it is exactly an integer that
// an int holds, else `fallback`.
int protocol_number(const nlohmann::json& object, std::string_view name, int fallback);

// An id to keep and send back as received: text as it is, a number only when it is exactly an
// integer within 64 bits (with its spelling unchanged); nullopt for anything else.
std::optional<platform::AsReceived> received_id(const nlohmann::json& object,
                                                std::string_view name);

}  // namespace codeswap
