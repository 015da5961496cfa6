#pragma once
// Where validation mail goes.

#include <chrono>
#include <functional>

#include "service/mail/mail_message.h"

namespace codeswap {

class Mailer {
 public:
  enum class Delivery { Sent, Pending, Failed };

  virtual ~Mailer() = default;
  // False when the mail could not be handed on.
  virtual bool send(const MailMessage& message) = 0;

  // Hands the mail on and says whether it went. A mailer that may not know yet (by `answer_by`,
  // or by its own limit) answers Pending, and then runs `failed_later` (on a thread of its own)
  // if the mail fails after all.
  virtual Delivery deliver(const MailMessage& message, std::function<void()> failed_later,
                           std::chrono::steady_clock::time_point answer_by =
                               std::chrono::steady_clock::time_point::max()) {
    (void)failed_later;
    (void)answer_by;
    return send(message) ? Delivery::Sent : Delivery::Failed;
  }
};

}  // namespace codeswap
