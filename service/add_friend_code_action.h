#pragma once
// AddFriendCode: records, once, that a validated player copied a code, so that the code's
// owner sees the player's code marked "eachother".

#include "service/action_request.h"
#include "service/service_context.h"
#include "service/service_reply.h"

namespace codeswap {

ServiceReply add_friend_code_action(ServiceContext& context, const ActionRequest& request);

}  // namespace codeswap
