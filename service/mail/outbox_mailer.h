#pragma once
// Writes each mail as an RFC 5322 file into a folder, for running without a mail server. The
// files hold live validation links, so only their owner may read them.

#include <string>

#include "service/mail/mailer.h"
#include "service/service_log.h"

namespace codeswap {

class OutboxMailer : public Mailer {
 public:
  OutboxMailer(std::string folder, ServiceLog& log) : folder_(std::move(folder)), log_(log) {}
  bool send(const MailMessage& message) override;

 private:
  std::string folder_;
  ServiceLog& log_;
};

}  // namespace codeswap
