#pragma once
// Sends mail through an SMTP server with libcurl ("smtp://host:587" with STARTTLS when the
// server offers it, "smtps://host:465" for TLS from the start). With a user name the
// connection must be encrypted, so a password never crosses the network in the clear.

#include <chrono>
#include <string>

#include "service/mail/mailer.h"
#include "service/service_log.h"

namespace codeswap {

struct SmtpSettings {
  std::string url;
  std::string from;  // bare address for the envelope and the From header
  std::string user;
  std::string password;
  // The longest a mail may take: connecting, waiting for any one reply, and the whole session.
  std::chrono::milliseconds timeout{4500};
};

class SmtpMailer : public Mailer {
 public:
  SmtpMailer(SmtpSettings settings, ServiceLog& log) : settings_(std::move(settings)), log_(log) {}
  bool send(const MailMessage& message) override;

 private:
  SmtpSettings settings_;
  ServiceLog& log_;
};

}  // namespace codeswap
