#pragma once
// The service's public web pages: GET / (and /games) the catalogue, GET /games/IDD a game's
// codes, and the stylesheet, script and icon they link to. Read from the same kept lists as
// the protocol, so a view costs no store work of its own.

#include <optional>
#include <string>

#include "service/http/http_exchange.h"
#include "service/http/service_reply.h"
#include "service/service_context.h"

namespace codeswap {

// The answer to a request for a page or asset, naming what it was for the metrics in `action`;
// nothing when the request is for none of them.
std::optional<ServiceReply> answer_web_request(ServiceContext& context, const HttpRequest& request,
                                               std::string& action);

}  // namespace codeswap
