#pragma once
// POST /work.php: decodes the form body, checks the common head and the action digest "s",
// and hands the request to its action. Every failure is a refusal carrying "default".

#include <string>
#include <string_view>

#include "service/http/http_exchange.h"
#include "service/http/service_reply.h"
#include "service/service_context.h"

namespace codeswap {

// `action`, when given, is set to the action's name once the request names a known one.
ServiceReply handle_work_request(ServiceContext& context, const HttpRequest& request,
                                 std::string* action = nullptr);

}  // namespace codeswap
