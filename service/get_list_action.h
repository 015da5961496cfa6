#pragma once
// GetList: the catalogue in display order, with each game's number of codes.

#include "service/action_request.h"
#include "service/service_context.h"
#include "service/service_reply.h"

namespace codeswap {

ServiceReply get_list_action(ServiceContext& context, const ActionRequest& request);

}  // namespace codeswap
