#include "service/actions/check_email_action.h"

#include <exception>

#include "service/actions/action_checks.h"
#include "service/handler_failure.h"
#include "service/limits/client_network.h"
#include "service/secret_token.h"
#include "service/text/field_rules.h"

namespace codeswap {

namespace {

constexpr int kValidated = 1;
constexpr int kSent = 2;
constexpr int kSentAgain = 3;
// A mail went out a moment ago, the address had its mails for the day or it is blocked.
constexpr int kNothingSent = 0;

}  // namespace

ServiceReply check_email_action(ServiceContext& context, const ActionRequest& request) {
  const FormBody& form = request.form;
  if (auto missing = require_pairs(form, {"email", "a"})) return *missing;
  if (!has_address_digest(form, context.config.salts, DigestKind::Read)) {
    return ServiceReply::refusal(403, "bad digest");
  }
  const std::string& email = *form.find("email");
  if (!is_email_address(email)) return ServiceReply::refusal(400, "bad email");

  const ServiceConfig& config = context.config;
  const std::int64_t now = context.clock.now_seconds();
  const auto user = context.accounts.find_user(email);
  // A blocked address is answered as one that had its mails for now: nothing sent, no pass.
  if (user && user->blocked) return ServiceReply::json({{"valid", kNothingSent}});
  if (user && user->validated) {
    // Anyone can compute "a", so the pass goes only to the client that asked for the link;
    // any other caller is answered as if the link had not been opened.
    const std::string pass = random_hex(16);
    if (context.accounts.hand_out_pass(user->id, request.client, secret_hash(pass), now)) {
      return ServiceReply::json({{"valid", kValidated}, {"codi", pass}});
    }
  }

  const std::string token = random_hex(32);
  const std::string link = config.public_url + "/validate?token=" + token;
  auto limited = RequestLimits::Mail::Allowed;
  const auto record = context.accounts.record_validation_mail(
      email, request.client, now, std::int64_t{config.mail_interval_minutes} * 60,
      secret_hash(token), now + std::int64_t{config.token_life_hours} * 3600,
      [&](StoreConnection& connection) {
        limited = context.limits.mail(request.client, email, &connection);
        return limited == RequestLimits::Mail::Allowed;
      });
  switch (record.outcome) {
    case AccountStore::MailOutcome::TooSoon:
    case AccountStore::MailOutcome::Blocked:
      return ServiceReply::json({{"valid", kNothingSent}});
    case AccountStore::MailOutcome::Limited:
      // The mailbox's own cap answers as the mail interval does: the state of the mailbox,
      // whoever asks.
      if (limited == RequestLimits::Mail::AddressLimited) {
        return ServiceReply::json({{"valid", kNothingSent}});
      }
      return ServiceReply::refusal(429, "too many mails from this client");
    case AccountStore::MailOutcome::Registered:
    case AccountStore::MailOutcome::Resent:
      break;
  }

  // A mail that never reached the mail server must not hold the player up for the mail
  // interval: its record is taken back, now or when a slow delivery fails later.
  AccountStore& accounts = context.accounts;
  ServiceLog& log = context.log;
  const auto withdraw = [&accounts, &log, record] {
    try {
      accounts.withdraw_validation_mail(record);
    } catch (const std::exception& error) {
      log.line("error: withdrawing a failed mail: " + error_text_for_log(error.what()));
    }
  };
  const MailMessage mail = validation_mail(config.smtp_from, email, link, config.token_life_hours,
                                           config.pass_window_minutes,
                                           MailAsk{now, client_network_label(request.client)});
  // The wait counts from the request's arrival: one that queued behind other CheckEmails for a
  // mail worker waits only what is left of it.
  const auto answer_by =
      request.received + std::chrono::milliseconds(config.smtp_wait_milliseconds);
  if (context.mailer.deliver(mail, withdraw, answer_by) == Mailer::Delivery::Failed) {
    withdraw();
    return ServiceReply::refusal(503, "mail unavailable");
  }
  // Without a mail server the person running the service needs the link from somewhere.
  if (config.smtp_url.empty()) context.log.line("validation link for " + email + ": " + link);
  return ServiceReply::json(
      {{"valid", record.outcome == AccountStore::MailOutcome::Registered ? kSent : kSentAgain}});
}

}  // namespace codeswap
