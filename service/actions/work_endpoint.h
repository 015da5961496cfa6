#pragma once
// POST /work.php: decodes the form body, checks the common head and the action digest "s",
// and hands the request to its action. Every failure is a refusal carrying "default".

#include <string>
#include <string_view>

#include "service/http/service_reply.h"
#include "service/service_context.h"

namespace codeswap {

ServiceReply handle_work_request(ServiceContext& context, std::string_view body,
                                 const std::string& client);

}  // namespace codeswap
