#include "service/actions/post_your_key_action.h"

#include "service/actions/action_checks.h"
#include "service/text/field_rules.h"

namespace codeswap {

namespace {
constexpr int kUserNotValid = 2;
}

ServiceReply post_your_key_action(ServiceContext& context, const ActionRequest& request) {
  const FormBody& form = request.form;
  if (auto missing = require_pairs(form, {"email", "pass", "regal", "key", "repost", "a"})) {
    return *missing;
  }
  if (!has_address_digest(form, context.config.salts, DigestKind::Write)) {
    return ServiceReply::refusal(403, "bad digest");
  }
  const auto game_id = parse_decimal(*form.find("regal"));
  if (!game_id || *game_id == 0) return ServiceReply::refusal(400, "bad regal");
  const std::string& code = *form.find("key");
  if (!is_code_text(code)) return ServiceReply::refusal(400, "bad code");
  const std::string& repost = *form.find("repost");
  if (repost != "0" && repost != "1") return ServiceReply::refusal(400, "bad repost");

  // A client out of posts is refused before the store is asked for the pass; the buckets are
  // charged only once the pass holds, so nobody else can use up a player's posts, and wrong
  // passes under ever new client addresses cannot fill the buckets' table for everyone.
  if (!context.limits.post_has_room(request.client)) {
    return ServiceReply::refusal(429, "too many posts");
  }
  const std::string& email = *form.find("email");
  const auto player = is_email_address(email)
                          ? context.accounts.find_player(email, *form.find("pass"))
                          : std::nullopt;
  if (!player) return ServiceReply::json({{"error", kUserNotValid}});
  if (!context.limits.post(request.client, email)) {
    return ServiceReply::refusal(429, "too many posts");
  }

  const auto outcome =
      context.codes.post(*player, *game_id, code, repost == "1", context.clock.now_seconds(),
                         std::int64_t{context.config.cooldown_minutes} * 60);
  if (outcome.result == CodeStore::PostResult::NoGame) {
    return ServiceReply::refusal(404, "no such game");
  }
  if (outcome.result == CodeStore::PostResult::Blocked) {
    return ServiceReply::json({{"error", kUserNotValid}});
  }
  return ServiceReply::json(
      {{"error", static_cast<int>(outcome.result)}, {"id_codeadded", outcome.code_id}});
}

}  // namespace codeswap
