#include "service/actions/list_friend_codes_action.h"

#include "service/actions/action_checks.h"
#include "service/text/field_rules.h"
#include "service/store/listed_code_json.h"

namespace codeswap {

ServiceReply list_friend_codes_action(ServiceContext& context, const ActionRequest& request) {
  const FormBody& form = request.form;
  if (auto missing =
          require_pairs(form, {"email", "pass", "regal", "noreciprocal", "nouniversal", "a"})) {
    return *missing;
  }
  if (!has_address_digest(form, context.config.salts, DigestKind::Read)) {
    return ServiceReply::refusal(403, "bad digest");
  }
  const auto game_id = parse_decimal(*form.find("regal"));
  if (!game_id || *game_id == 0) return ServiceReply::refusal(400, "bad regal");

  // Pass "0" is a player without a pass (not registered, or not validated yet): the public
  // list, with no code left out and nothing marked.
  std::int64_t asker_id = 0;
  const std::string& pass = *form.find("pass");
  if (pass != "0") {
    const std::string& email = *form.find("email");
    const auto player =
        is_email_address(email) ? context.accounts.find_player(email, pass) : std::nullopt;
    if (!player) return ServiceReply::refusal(403, "bad pass");
    asker_id = *player;
  }

  ServiceReply reply;
  std::string& body = reply.body;
  body = R"({"error":0,"data":[)";
  const auto listed =
      context.codes.append_listed(*game_id, asker_id, context.config.max_codes, &listed_code_json, body);
  if (!listed) return ServiceReply::refusal(404, "no such game");
  if (*listed == 0) body[body.find('0')] = '1';  // "error" 1: nothing listed
  body.append("]}");
  return reply;
}

}  // namespace codeswap
