#pragma once
// The wire format of the five service actions: request bodies with their digests, and the
// acceptance rule every reply passes before it has any effect.

#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "app/app_state.h"
#include "common/digest_salts.h"

namespace codeswap {

using FormPairs = std::vector<std::pair<std::string, std::string>>;

// The pairs of a request body for `action`, in their order, built from the state as it is now.
FormPairs request_pairs(const AppState& state, const DigestSalts& salts, std::string_view action);

// Joins pairs as name=value&name=value. Every byte of a value outside A-Z a-z 0-9 - . _ @ is
// percent-encoded, so values of the expected form are sent exactly as they are and no stored or
// received value can add or change a pair.
std::string form_body(const FormPairs& pairs);
// The same without the "pass" pair, for the debug log.
std::string loggable_body(const FormPairs& pairs);
std::string form_value(std::string_view value);

// A reply counts only when its body is one JSON object without a member "default".
std::optional<nlohmann::json> accept_reply(std::string_view body);
// Whether the body is the service's refusal: one JSON object with a member "default".
bool is_refusal(std::string_view body);

}  // namespace codeswap
