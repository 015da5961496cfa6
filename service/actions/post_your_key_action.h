#pragma once
// PostYourKey: posts, updates or resubmits a validated player's code for a game. The service
// checks the code's form and the cool-down itself.

#include "service/actions/action_request.h"
#include "service/http/service_reply.h"
#include "service/service_context.h"

namespace codeswap {

ServiceReply post_your_key_action(ServiceContext& context, const ActionRequest& request);

}  // namespace codeswap
