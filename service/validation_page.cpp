#include "service/validation_page.h"

#include <algorithm>
#include <exception>

#include "service/secret_token.h"

namespace codeswap {

namespace {

ServiceReply page(int status, const std::string& title, const std::string& text) {
  ServiceReply reply;
  reply.status = status;
  reply.content_type = "text/html; charset=utf-8";
  reply.body =
      "<!DOCTYPE html>\n<html lang=\"en\"><head><meta charset=\"utf-8\">"
      "<meta name=\"viewport\" content=\"width=device-width, initial-scale=1\">"
      "<title>" +
      title +
      "</title>"
      "<style>body{background:#000;color:#fff;font-family:sans-serif;text-align:center;"
      "padding:3em 1em}h1{color:#ffa040}p{color:#c0c0c0}</style></head>"
      "<body><h1>" +
      title + "</h1><p>" + text + "</p></body></html>\n";
  return reply;
}

bool is_token_text(const std::string& token) {
  return token.size() == 64 && std::all_of(token.begin(), token.end(), [](char c) {
           return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f');
         });
}

}  // namespace

ServiceReply validation_page(ServiceContext& context, const std::string& token) {
  const ServiceReply not_valid =
      page(404, "Link not valid", "This link is not valid or has been used already.");
  if (!is_token_text(token)) return not_valid;
  try {
    const std::int64_t now = context.clock.now_seconds();
    std::string pass = random_hex(16);
    const auto outcome =
        context.accounts.open_validation_link(secret_hash(token), secret_hash(pass), now);
    switch (outcome.kind) {
      case AccountStore::LinkOutcome::Kind::Unknown:
        return not_valid;
      case AccountStore::LinkOutcome::Kind::Expired:
        return page(410, "Link expired",
                    "This link has expired. Open the app and ask for a new one.");
      case AccountStore::LinkOutcome::Kind::Validated:
        break;
    }
    const int window = context.config.pass_window_minutes;
    context.passes.open(outcome.user_id, std::move(pass), now, now + std::int64_t{window} * 60);
    return page(200, "Address confirmed",
                "Go back to the app within " + std::to_string(window) +
                    " minutes to finish: it will pick up the confirmation by itself.");
  } catch (const std::exception& error) {
    context.log.line(std::string("error: validate: ") + error.what());
    return page(503, "Try again later", "The service cannot confirm addresses right now.");
  }
}

}  // namespace codeswap
