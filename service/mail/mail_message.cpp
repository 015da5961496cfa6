#include "service/mail/mail_message.h"

#include "service/secret_token.h"
#include "service/utc_time.h"

namespace codeswap {

namespace {

std::string rfc5322_date(std::int64_t seconds) {
  return utc_time_text(seconds, "%a, %d %b %Y %H:%M:%S +0000");
}

// Header values come from settings and validated addresses; a line break would start a new
// header, so none may pass.
std::string header_value(const std::string& value) {
  std::string clean;
  for (const char c : value) {
    if (c != '\r' && c != '\n') clean.push_back(c);
  }
  return clean;
}

std::string domain_of(const std::string& address) {
  const auto at = address.rfind('@');
  return at == std::string::npos ? "localhost" : header_value(address.substr(at + 1));
}

}  // namespace

std::string MailMessage::to_rfc5322() const {
  std::string text;
  text += "From: " + header_value(from) + "\r\n";
  text += "To: " + header_value(to) + "\r\n";
  text += "Subject: " + header_value(subject) + "\r\n";
  text += "Date: " + rfc5322_date(date) + "\r\n";
  text += "Message-ID: <" + random_hex(12) + "@" + domain_of(from) + ">\r\n";
  text += "MIME-Version: 1.0\r\n";
  text += "Content-Type: text/plain; charset=utf-8\r\n";
  text += "Content-Transfer-Encoding: 8bit\r\n";
  text += "\r\n";
  std::size_t start = 0;
  while (start < body.size()) {
    auto end = body.find('\n', start);
    if (end == std::string::npos) end = body.size();
    std::string line = body.substr(start, end - start);
    if (!line.empty() && line.back() == '\r') line.pop_back();
    text += line + "\r\n";
    start = end + 1;
  }
  return text;
}

std::string ask_text(const MailAsk& ask) {
  std::string text;
  if (ask.at > 0) text = utc_time_text(ask.at, "on %Y-%m-%d at %H:%M UTC ");
  return text + "from the network " + (ask.network.empty() ? "(not known)" : ask.network);
}

MailMessage validation_mail(const std::string& from, const std::string& to, const std::string& link,
                            int token_life_hours, int pass_window_minutes, const MailAsk& ask) {
  MailMessage mail;
  mail.from = from;
  mail.to = to;
  mail.subject = "Confirm your address for codeswap";
  mail.date = ask.at;
  mail.body = "Hello,\n\nsomeone asked in the codeswap app to confirm the address " + to + ", " +
              ask_text(ask) +
              ".\n\nOnly if you asked for this in the codeswap app a moment ago, open this link "
              "and press Confirm:\n\n" +
              link +
              "\n\nIf you did not ask for this, ignore this mail and do not open the link: "
              "nothing changes, and nobody can post with your address.\n\nThe link works once "
              "and expires in " +
              std::to_string(token_life_hours) +
              " hours. After confirming, go back to the app within " +
              std::to_string(pass_window_minutes) + " minutes.\n";
  return mail;
}

}  // namespace codeswap
