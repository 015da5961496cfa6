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

// The validation mail for `to` with its link.
MailMessage validation_mail(const std::string& from, const std::string& to, const std::string& link,
                            int token_life_hours, int pass_window_minutes, std::int64_t now);

}  // namespace codeswap
