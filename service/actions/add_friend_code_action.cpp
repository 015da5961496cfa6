#include "service/actions/add_friend_code_action.h"

#include "service/actions/action_checks.h"
#include "service/text/field_rules.h"

namespace codeswap {

ServiceReply add_friend_code_action(ServiceContext& context, const ActionRequest& request) {
  const FormBody& form = request.form;
  if (auto missing = require_pairs(
          form, {"email", "pass", "regal", "keyadd", "keyadded", "added", "reciprocal", "a"})) {
    return *missing;
  }
  if (!has_address_digest(form, context.config.salts, DigestKind::Write)) {
    return ServiceReply::refusal(403, "bad digest");
  }
  const auto game_id = parse_decimal(*form.find("regal"));
  const auto code_id = parse_decimal(*form.find("added"));
  // The code's owner and its marking are the store's to know; the copies sent along only need
  // to be numbers.
  if (!game_id || !code_id || *game_id == 0 || *code_id == 0 ||
      !parse_decimal(*form.find("keyadd")) || !parse_decimal(*form.find("keyadded")) ||
      !parse_decimal(*form.find("reciprocal"))) {
    return ServiceReply::refusal(400, "bad id");
  }
  const std::string& email = *form.find("email");
  const auto player = is_email_address(email)
                          ? context.accounts.find_player(email, *form.find("pass"))
                          : std::nullopt;
  if (!player) return ServiceReply::refusal(403, "bad pass");
  if (context.codes.record_copy(*player, *game_id, *code_id, context.clock.now_seconds()) ==
      CodeStore::CopyResult::NoCode) {
    return ServiceReply::refusal(404, "no such code");
  }
  return ServiceReply::json({{"ok", 1}});
}

}  // namespace codeswap
