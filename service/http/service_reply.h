#pragma once
// What a handler answers: status, content type, body and any further header fields.

#include <nlohmann/json.hpp>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace codeswap {

struct ServiceReply {
  int status = 200;
  std::string content_type = "application/json";
  std::string body;
  std::vector<std::pair<std::string, std::string>> headers;  // name, value

  static ServiceReply json(const nlohmann::json& value, int status = 200);
  // A refusal: a JSON object whose member "default" names the reason. The app ignores every
  // reply that carries "default", so a refused request changes nothing on its side.
  static ServiceReply refusal(int status, std::string_view reason);
};

}  // namespace codeswap
