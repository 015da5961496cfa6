#pragma once
// Hands mail to a slow mailer (SMTP) on a thread of its own, so a request never waits for a
// mail server. Bounded: when the queue is full, send() refuses.

#include <condition_variable>
#include <deque>
#include <memory>
#include <mutex>
#include <thread>

#include "service/mailer.h"

namespace codeswap {

class MailQueue : public Mailer {
 public:
  explicit MailQueue(std::unique_ptr<Mailer> target, std::size_t capacity = 1000);
  ~MailQueue() override;  // sends what is queued, then stops

  bool send(const MailMessage& message) override;

 private:
  void run();

  std::unique_ptr<Mailer> target_;
  std::size_t capacity_;
  std::mutex mutex_;
  std::condition_variable wake_;
  std::deque<MailMessage> queue_;
  bool stopping_ = false;
  std::thread worker_;
};

}  // namespace codeswap
