#include "service/http/service_reply.h"

namespace codeswap {

ServiceReply ServiceReply::json(const nlohmann::json& value, int status) {
  ServiceReply reply;
  reply.status = status;
  // Replacing bad bytes keeps a stray setting (a notice text) from throwing here.
  reply.body = value.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
  return reply;
}

ServiceReply ServiceReply::refusal(int status, std::string_view reason) {
  return json(nlohmann::json{{"default", std::string(reason)}}, status);
}

}  // namespace codeswap
