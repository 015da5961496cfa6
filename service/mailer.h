#pragma once
// Where validation mail goes.

#include "service/mail_message.h"

namespace codeswap {

class Mailer {
 public:
  virtual ~Mailer() = default;
  // False when the mail could not be handed on; the caller then keeps no trace of it.
  virtual bool send(const MailMessage& message) = 0;
};

}  // namespace codeswap
