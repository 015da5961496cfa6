#pragma once
// GetList: the catalogue in display order, with each game's number of codes.

#include "service/actions/action_request.h"
#include "service/http/service_reply.h"
#include "service/service_context.h"

namespace codeswap {

ServiceReply get_list_action(ServiceContext& context, const ActionRequest& request);

}  // namespace codeswap
