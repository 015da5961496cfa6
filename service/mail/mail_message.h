#pragma once
// A plain-text mail and its RFC 5322 form.

#include <cstdint>
#include <string>

namespace codeswap {

struct MailMessage {
  std::string from;
  std::string to;
  std::string subject;
  std::string body;       // lines separated by "\n"; written with CRLF
  std::int64_t date = 0;  // seconds since 1970

  // The whole message: headers, a blank line and the body, every line ending in CRLF.
  std::string to_rfc5322() const;
};

// What a validation mail and its link's page tell the player about the ask, so that one who did
// not ask can tell: when (UTC) and from which network ("198.51.100.x").
struct MailAsk {
  std::int64_t at = 0;
  std::string network;
};

// "on 2025-05-01 at 12:00 UTC from the network 198.51.100.x"; the time is left out when unknown.
std::string ask_text(const MailAsk& ask);

// The validation mail for `to` with its link, asked for as `ask` says (and dated then).
MailMessage validation_mail(const std::string& from, const std::string& to, const std::string& link,
                            int token_life_hours, int pass_window_minutes, const MailAsk& ask);

}  // namespace codeswap
