#include "service/actions/work_endpoint.h"

#include <exception>

#include "common/constant_time_equal.h"
#include "service/actions/action_checks.h"
#include "service/actions/action_request.h"
#include "service/actions/action_table.h"
#include "service/handler_failure.h"

namespace codeswap {

ServiceReply handle_work_request(ServiceContext& context, const HttpRequest& request,
                                 std::string* action_name) {
  const std::string_view body = request.body;
  if (body.size() > context.config.max_body_bytes) {
    return ServiceReply::refusal(413, "body too large");
  }
  const auto form = FormBody::decode(body);
  if (!form) return ServiceReply::refusal(400, "malformed body");
  if (auto missing = require_pairs(*form, {"Action", "s", "android", "ios", "winphone"})) {
    return *missing;
  }
  const std::string& name = *form->find("Action");
  const ActionEntry* action = find_action(name);
  if (!action) return ServiceReply::refusal(400, "unknown action");
  if (action_name) *action_name = name;
  if (!constant_time_equal(*form->find("s"), *context.action_digests.of(name))) {
    return ServiceReply::refusal(403, "bad digest");
  }
  try {
    return action->handler(
        context, ActionRequest{*form, request.client, request.accept_encoding, request.received});
  } catch (const std::exception& error) {
    report_handler_failure(context.log, context.metrics, name, error);
    return ServiceReply::refusal(503, "unavailable");
  }
}

}  // namespace codeswap
