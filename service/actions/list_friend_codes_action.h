#pragma once
// ListFriendCodes: the codes posted for one game, newest submission first, without the asking
// player's own, each marked "eachother" when its owner copied the asking player's code.

#include "service/actions/action_request.h"
#include "service/http/service_reply.h"
#include "service/service_context.h"

namespace codeswap {

ServiceReply list_friend_codes_action(ServiceContext& context, const ActionRequest& request);

}  // namespace codeswap
