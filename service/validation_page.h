#pragma once
// GET /validate?token=...: opens a validation link and answers a small HTML page.

#include <string>

#include "service/service_context.h"
#include "service/service_reply.h"

namespace codeswap {

ServiceReply validation_page(ServiceContext& context, const std::string& token);

}  // namespace codeswap
