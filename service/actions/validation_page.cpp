#include "service/actions/validation_page.h"

#include <algorithm>
#include <exception>
#include <optional>

#include "service/handler_failure.h"
#include "service/secret_token.h"
#include "service/text/form_body.h"
#include "service/web/html_escape.h"
#include "service/web/page_frame.h"
#include "service/web/web_reply.h"

namespace codeswap {

namespace {

ServiceReply page(int status, const std::string& title, const std::string& content) {
  // Each page belongs to one link: no cache may keep it.
  return web_reply(status, "text/html; charset=utf-8",
                   page_frame(title,
                              "<div class=\"message\"><h1>" + html_escape(title) + "</h1>" +
                                  content + "</div>\n",
                              PageScript::None),
                   WebCaching::Private);
}

std::string paragraph(const std::string& text) { return "<p class=\"caption\">" + text + "</p>"; }

// Only [0-9a-f] gets here, so the token goes into the page as it is.
bool is_token_text(const std::string& token) {
  return token.size() == 64 && std::all_of(token.begin(), token.end(), [](char c) {
           return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f');
         });
}

ServiceReply not_valid() {
  return page(404, "Link not valid", paragraph("This link is not valid or has been used already."));
}

ServiceReply expired() {
  return page(410, "Link expired",
              paragraph("This link has expired. Open the app and ask for a new one."));
}

ServiceReply unavailable() {
  return page(503, "Try again later", paragraph("The service cannot confirm addresses right now."));
}

// The page for a link that cannot be used, or nothing for one that can.
std::optional<ServiceReply> unusable_link(AccountStore::LinkOutcome::Kind kind) {
  switch (kind) {
    case AccountStore::LinkOutcome::Kind::Unknown:
      return not_valid();
    case AccountStore::LinkOutcome::Kind::Expired:
      return expired();
    case AccountStore::LinkOutcome::Kind::Validated:
      break;
  }
  return std::nullopt;
}

}  // namespace

ServiceReply validation_form_page(ServiceContext& context, const std::string& token) {
  if (!is_token_text(token)) return not_valid();
  try {
    const auto kind =
        context.accounts.look_up_validation_link(secret_hash(token), context.clock.now_seconds());
    if (auto refused = unusable_link(kind)) return *refused;
  } catch (const std::exception& error) {
    report_handler_failure(context.log, context.metrics, "validate", error);
    return unavailable();
  }
  return page(200, "Confirm your address",
              paragraph("Press the button to confirm this address for the app.") +
                  "<form method=\"post\" action=\"/validate\">"
                  "<input type=\"hidden\" name=\"token\" value=\"" +
                  token + "\"><button class=\"button\" type=\"submit\">Confirm</button></form>");
}

ServiceReply validation_page(ServiceContext& context, std::string_view form_body) {
  const auto form = FormBody::decode(form_body);
  const std::string* token = form ? form->find("token") : nullptr;
  if (!token || !is_token_text(*token)) return not_valid();
  try {
    const std::int64_t now = context.clock.now_seconds();
    const int window = context.config.pass_window_minutes;
    const auto outcome = context.accounts.open_validation_link(secret_hash(*token), now,
                                                               now + std::int64_t{window} * 60);
    if (auto refused = unusable_link(outcome.kind)) return *refused;
    return page(200, "Address confirmed",
                paragraph("Go back to the app within " + std::to_string(window) +
                          " minutes to finish: it will pick up the confirmation by itself."));
  } catch (const std::exception& error) {
    report_handler_failure(context.log, context.metrics, "validate", error);
    return unavailable();
  }
}

}  // namespace codeswap
