/*
 * Confirms a mail address in two steps, so that merely fetching the link changes nothing.
 * validation_form_page looks the link up and shows its state, with a Confirm button if it is
 * usable. The button's POST reaches validation_page, which refuses requests from other sites,
 * opens the link in the store and redirects back to the link's address, where the first function
 * now finds it confirmed. Both check the token's form before anything else uses it, and ask the
 * store by the token's hash.
 */
#include "service/web/validation_page.h"

#include <algorithm>
#include <cctype>
#include <exception>
#include <optional>

#include "service/handler_failure.h"
#include "service/limits/client_network.h"
#include "service/mail/mail_message.h"
#include "service/secret_token.h"
#include "service/text/form_body.h"
#include "service/web/html_escape.h"
#include "service/web/page_frame.h"
#include "service/web/web_reply.h"

namespace codeswap {

namespace {

// The title is plain text: it is escaped here for the heading, and page_frame escapes it again on
// its own for the <title>. The content must already be HTML.
ServiceReply page(int status, const std::string& title, const std::string& content) {
  // Each page belongs to one link: no cache may keep it, and no Referer carries its address on.
  return web_reply(status, "text/html; charset=utf-8",
                   page_frame(title,
                              "<div class=\"message\"><h1>" + html_escape(title) + "</h1>" +
                                  content + "</div>\n",
                              PageScript::None),
                   WebCaching::Private);
}

// Does not escape, so that callers can pass markup such as <strong>; they escape any stored text
// themselves.
std::string paragraph(const std::string& text) { return "<p class=\"caption\">" + text + "</p>"; }

// Only [0-9a-f] gets here, so the token goes into the page as it is.
bool is_token_text(const std::string& token) {
  // Exactly 64 characters are needed, and upper-case hex digits are refused. confirm_form and
  // see_link rely on this when they write the token without escaping it.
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

ServiceReply from_another_site() {
  return page(403, "Not confirmed",
              paragraph("This request came from another site, so nothing was confirmed. To "
                        "confirm your address, open the link in the mail and press Confirm "
                        "there."));
}

ServiceReply confirmed(std::int64_t window_until, bool picked_up, std::int64_t now) {
  if (picked_up) {
    return page(200, "Address confirmed",
                paragraph("The app has picked up the confirmation. You can close this page."));
  }
  // Adding 59 rounds up to whole minutes: 61 seconds left gives (61 + 59) / 60 = 2, and 60 seconds
  // gives 1. The lower bound keeps the text from saying 0 minutes once the time has run out.
  const std::int64_t minutes = std::max<std::int64_t>(1, (window_until - now + 59) / 60);
  return page(200, "Address confirmed",
              paragraph("Go back to the app within " + std::to_string(minutes) +
                        (minutes == 1 ? " minute" : " minutes") +
                        " to finish: it will pick up the confirmation by itself."));
}

ServiceReply confirm_form(const AccountStore::LinkView& link, const std::string& token) {
  // A link with no stored client gets an empty label, and client_network_label is not called for
  // it.
  const MailAsk ask{link.asked_at, link.client.empty() ? "" : client_network_label(link.client)};
  ServiceReply reply =
      page(200, "Confirm your address",
           paragraph("This confirms <strong>" + html_escape(link.email) +
                     "</strong> for the codeswap app.") +
               paragraph("The mail was asked for " + html_escape(ask_text(ask)) + ".") +
               paragraph("Press Confirm only if you asked for this in the codeswap app a "
                         "moment ago. If you did not, close this page: nothing changes.") +
               "<form method=\"post\" action=\"/validate\">"
               "<input type=\"hidden\" name=\"token\" value=\"" +
               token + "\"><button class=\"button\" type=\"submit\">Confirm</button></form>");
  // Under "no-referrer" a browser names the button's POST as from origin "null", which cannot be
  // told from another site's; "same-origin" names ours and still sends the link's address (and
  // token) to no other site.
  for (auto& [name, value] : reply.headers) {
    // Changes the header that web_reply set instead of adding a second one, which would leave two
    // policies in the reply.
    if (name == "Referrer-Policy") value = "same-origin";
  }
  return reply;
}

// Back to the link's own address (the query alone, so it resolves under whatever path the
// service is reached by): its page now says that the address is confirmed.
ServiceReply see_link(const std::string& token) {
  // A 303 makes the browser fetch the target with GET, so reloading the page it ends on does not
  // send the form again.
  ServiceReply reply =
      web_reply(303, "text/html; charset=utf-8", std::string(), WebCaching::Private);
  reply.headers.emplace_back("Location", "?token=" + token);
  return reply;
}

std::string lower(std::string_view text) {
  std::string out(text);
  for (char& c : out) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return out;
}

// Another site's form or fetch can post here too; the browser says where the request came from.
bool from_elsewhere(const ServiceContext& context, const HttpRequest& request) {
  // The two headers are checked in turn because a browser may send only one. A cross-site mark
  // settles it; otherwise an Origin, if there is one, must equal the origin of the public URL. The
  // text "null" never equals it, and a request with neither header counts as not from elsewhere.
  if (lower(request.sec_fetch_site) == "cross-site") return true;
  if (request.origin.empty()) return false;
  return lower(request.origin) != url_origin(context.config.public_url);
}

}  // namespace

// Reduces a URL to scheme, host and port in lower case, the form in which a browser writes Origin,
// so that the two can be compared as text. Text without "://" is only lowered.
std::string url_origin(std::string_view url) {
  const auto scheme_end = url.find("://");
  if (scheme_end == std::string_view::npos) return lower(url);
  const std::string scheme = lower(url.substr(0, scheme_end));
  std::string authority = lower(url.substr(scheme_end + 3));
  authority = authority.substr(0, authority.find_first_of("/?#"));
  const std::string default_port = scheme == "https" ? ":443" : scheme == "http" ? ":80" : "";
  // The colon is part of the suffix, so with https "host:443" becomes "host" while "host:8443"
  // stays as it is. An authority made of the port alone is left unchanged.
  if (!default_port.empty() && authority.size() > default_port.size() &&
      authority.ends_with(default_port)) {
    authority.resize(authority.size() - default_port.size());
  }
  return scheme + "://" + authority;
}

ServiceReply validation_form_page(ServiceContext& context, const std::string& token) {
  // A malformed token gets the same page as an unknown one, without a store lookup.
  if (!is_token_text(token)) return not_valid();
  try {
    const std::int64_t now = context.clock.now_seconds();
    const auto link = context.accounts.view_validation_link(secret_hash(token), now);
    switch (link.state) {
      case AccountStore::LinkView::State::Unknown:
        return not_valid();
      case AccountStore::LinkView::State::Expired:
        return expired();
      case AccountStore::LinkView::State::Confirmed:
        // Reached when the link is opened again and also right after the button's redirect;
        // picked_up decides between "close this page" and the minutes left.
        return confirmed(link.window_until, link.picked_up, now);
      case AccountStore::LinkView::State::Usable:
        return confirm_form(link, token);
    }
  } catch (const std::exception& error) {
    // The exception goes to the log and the metrics, while the visitor sees only a general 503
    // page.
    report_handler_failure(context.log, context.metrics, "validate", error);
    return unavailable();
  }
  // Every case above returns, so this is reached only by a state that the switch does not name.
  return not_valid();
}

ServiceReply validation_page(ServiceContext& context, const HttpRequest& request) {
  // Comes before the body is decoded, so a request from another site never reaches the store.
  if (from_elsewhere(context, request)) return from_another_site();
  const auto form = FormBody::decode(request.body);
  // A body that does not decode and a form without the field both leave this null, and both end in
  // the same page as a malformed token.
  const std::string* token = form ? form->find("token") : nullptr;
  if (!token || !is_token_text(*token)) return not_valid();
  try {
    const std::int64_t now = context.clock.now_seconds();
    const int window = context.config.pass_window_minutes;
    const std::string hash = secret_hash(*token);
    // The last argument is when the window ends, in seconds: at now = 1000 with a window of 10
    // minutes it is 1600. confirmed() later counts its minutes from the window_until that the link
    // view returns.
    const auto outcome =
        context.accounts.open_validation_link(hash, now, now + std::int64_t{window} * 60);
    switch (outcome.kind) {
      case AccountStore::LinkOutcome::Kind::Validated:
        return see_link(*token);
      case AccountStore::LinkOutcome::Kind::Expired:
        return expired();
      case AccountStore::LinkOutcome::Kind::Unknown:
        // Not refused yet: the lookup below tells a link that is already confirmed from one that
        // is unknown.
        break;
    }
    // Sent twice (a double click, a resent form): the first opened it, and it says so.
    if (context.accounts.view_validation_link(hash, now).state ==
        AccountStore::LinkView::State::Confirmed) {
      // The repeated request gets the same redirect as the first, so whichever reply the browser
      // shows leads to the confirmed page.
      return see_link(*token);
    }
    return not_valid();
  } catch (const std::exception& error) {
    report_handler_failure(context.log, context.metrics, "validate", error);
    return unavailable();
  }
}

}  // namespace codeswap
