#pragma once
// AddFriendCode: records, once, that a validated player copied a code, so that the code's
// owner sees the player's code marked "eachother".

#include "service/actions/action_request.h"
#include "service/http/service_reply.h"
#include "service/service_context.h"

namespace codeswap {

ServiceReply add_friend_code_action(ServiceContext& context, const ActionRequest& request);

}  // namespace codeswap
