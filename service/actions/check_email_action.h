#pragma once
// CheckEmail: registers an address and mails it a validation link; hands out the pass only in
// the window after the link was opened.

#include "service/actions/action_request.h"
#include "service/http/service_reply.h"
#include "service/service_context.h"

namespace codeswap {

ServiceReply check_email_action(ServiceContext& context, const ActionRequest& request);

}  // namespace codeswap
