#include "service/actions/work_endpoint.h"

#include <exception>

#include "common/constant_time_equal.h"
#include "service/actions/action_checks.h"
#include "service/actions/add_friend_code_action.h"
#include "service/actions/check_email_action.h"
#include "service/actions/get_list_action.h"
#include "service/actions/list_friend_codes_action.h"
#include "service/actions/post_your_key_action.h"
#include "service/handler_failure.h"

namespace codeswap {

namespace {

using Action = ServiceReply (*)(ServiceContext&, const ActionRequest&);

Action find_action(const std::string& name) {
  if (name == "GetList") return &get_list_action;
  if (name == "ListFriendCodes") return &list_friend_codes_action;
  if (name == "CheckEmail") return &check_email_action;
  if (name == "PostYourKey") return &post_your_key_action;
  if (name == "AddFriendCode") return &add_friend_code_action;
  return nullptr;
}

}  // namespace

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
  const Action action = find_action(name);
  if (!action) return ServiceReply::refusal(400, "unknown action");
  if (action_name) *action_name = name;
  if (!constant_time_equal(*form->find("s"), *context.action_digests.of(name))) {
    return ServiceReply::refusal(403, "bad digest");
  }
  try {
    return action(context, ActionRequest{*form, request.client, request.received});
  } catch (const std::exception& error) {
    report_handler_failure(context.log, context.metrics, name, error);
    return ServiceReply::refusal(503, "unavailable");
  }
}

}  // namespace codeswap
