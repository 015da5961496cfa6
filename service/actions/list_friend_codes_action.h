#pragma once
// ListFriendCodes: the codes posted for one game, newest submission first, without the asking
// player's own, each marked "eachother" when its owner copied the asking player's code.

#include "service/actions/action_request.h"
#include "service/http/service_reply.h"
#include "service/service_context.h"

namespace codeswap {

ServiceReply list_friend_codes_action(ServiceContext& context, const ActionRequest& request);

// One row of the reply, written once per change of the game's codes and kept with them.
std::string listed_code_json(const CodeStore::ListedCode& code, bool eachother);

}  // namespace codeswap
