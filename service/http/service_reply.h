#pragma once
// What a handler answers: status, content type, body and any further header fields.

#include <memory>
#include <nlohmann/json.hpp>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace codeswap {

// One form of a kept reply as it goes out: made once, then sent again and again without a copy
// or a field being written anew.
struct SentForm {
  std::string fields;  // every header field but Connection, each line ending in CRLF
  std::string body;
};

struct ServiceReply {
  int status = 200;
  std::string content_type = "application/json";
  std::string body;
  std::vector<std::pair<std::string, std::string>> headers;  // name, value
  // Set for a 200 of a kept reply: sent in place of the type, body and headers above.
  std::shared_ptr<const SentForm> kept;

  static ServiceReply json(const nlohmann::json& value, int status = 200);
  // A refusal: a JSON object whose member "default" names the reason. The app ignores every
  // reply that carries "default", so a refused request changes nothing on its side.
  static ServiceReply refusal(int status, std::string_view reason);
};

}  // namespace codeswap
