#include "app/service_protocol.h"

#include <cmath>

#include "common/request_digest.h"
#include "platform/json/json_reader.h"

namespace codeswap {
namespace {

// Rows are indexed by values that come from taps and replies; an index outside the rows sends
// an empty value rather than reading past the end.
template <class T>
std::string row_text(const std::vector<T>& rows, int index) {
  if (index < 0 || index >= static_cast<int>(rows.size())) return "";
  if constexpr (std::is_same_v<T, std::string>) {
    return rows[index];
  } else {
    return rows[index].to_text();
  }
}

std::string number_text(double v) {
  if (std::isfinite(v) && v == std::floor(v) && std::fabs(v) < 9.2e18)
    return std::to_string(static_cast<long long>(v));
  return std::to_string(v);
}

}  // namespace

FormPairs request_pairs(const AppState& s, const DigestSalts& salts, std::string_view action) {
  FormPairs p = {{"Action", std::string(action)},
                 {"s", action_digest(salts, action)},
                 {"android", std::to_string(s.android)},
                 {"ios", std::to_string(s.ios)},
                 {"winphone", std::to_string(s.windowsphone)}};
  const std::string regal = row_text(s.ids, s.giveaway);
  if (action == "ListFriendCodes") {
    p.insert(p.end(), {{"email", s.userid},
                       {"pass", s.code},
                       {"regal", regal},
                       {"noreciprocal", row_text(s.noreciprocal, s.giveaway)},
                       {"nouniversal", row_text(s.nouniversal, s.giveaway)},
                       {"a", read_digest(salts, s.userid)}});
  } else if (action == "CheckEmail") {
    p.insert(p.end(), {{"email", s.userid}, {"a", read_digest(salts, s.userid)}});
  } else if (action == "PostYourKey") {
    p.insert(p.end(), {{"email", s.userid},
                       {"pass", s.code},
                       {"regal", regal},
                       {"key", s.key},
                       {"repost", std::to_string(s.resubmit)},
                       {"a", write_digest(salts, s.userid)}});
  } else if (action == "AddFriendCode") {
    const int row = s.idcodeadded;
    const bool in_rows = row >= 0 && row < static_cast<int>(s.codes_eachother.size());
    p.insert(p.end(), {{"email", s.userid},
                       {"pass", s.code},
                       {"regal", regal},
                       {"keyadd", s.idkey.to_text()},
                       {"keyadded", row_text(s.codes_iduser, row)},
                       {"added", row_text(s.codes_id, row)},
                       {"reciprocal", in_rows ? number_text(s.codes_eachother[row]) : ""},
                       {"a", write_digest(salts, s.userid)}});
  }
  return p;
}

std::string form_value(std::string_view value) {
  static const char* hex = "0123456789ABCDEF";
  std::string out;
  for (unsigned char c : value) {
    const bool plain = (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') ||
                       c == '-' || c == '.' || c == '_' || c == '@';
    if (plain) {
      out += static_cast<char>(c);
    } else {
      out += '%';
      out += hex[c >> 4];
      out += hex[c & 15];
    }
  }
  return out;
}

namespace {
std::string join(const FormPairs& pairs, bool with_pass) {
  std::string body;
  for (const auto& [name, value] : pairs) {
    if (!with_pass && name == "pass") continue;
    if (!body.empty()) body += '&';
    body += name + "=" + form_value(value);
  }
  return body;
}
}  // namespace

std::string form_body(const FormPairs& pairs) { return join(pairs, true); }
std::string loggable_body(const FormPairs& pairs) { return join(pairs, false); }

std::optional<nlohmann::json> accept_reply(std::string_view body) {
  std::optional<nlohmann::json> reply = platform::parse_object(body);
  if (!reply || reply->contains("default")) return std::nullopt;
  return reply;
}

bool is_refusal(std::string_view body) {
  const std::optional<nlohmann::json> reply = platform::parse_object(body);
  return reply && reply->contains("default");
}

}  // namespace codeswap
