#pragma once
// Hands mail to a slow mailer (SMTP) on threads of its own, so that no request waits longer
// than `wait` for a mail server: deliver() answers the result when it comes within that time,
// and Pending otherwise. Several mails are under way at once, so a mail server that hangs holds
// each mail only for the mailer's own time-out, and failed mails are taken back together rather
// than one after another. Bounded: when the queue is full, the mail is refused.

#include <chrono>
#include <condition_variable>
#include <deque>
#include <memory>
#include <mutex>
#include <optional>
#include <thread>
#include <vector>

#include "service/mail/mailer.h"

namespace codeswap {

class MailQueue : public Mailer {
 public:
  // `target` must be safe to call from `senders` threads at once.
  MailQueue(std::unique_ptr<Mailer> target, std::chrono::milliseconds wait,
            std::size_t capacity = 1000, int senders = 8);
  ~MailQueue() override;  // sends what is queued, then stops

  // Queues the mail without waiting; false when the queue is full.
  bool send(const MailMessage& message) override;
  // Waits for the result until `wait` has passed or `answer_by`, whichever comes first.
  Delivery deliver(const MailMessage& message, std::function<void()> failed_later,
                   std::chrono::steady_clock::time_point answer_by =
                       std::chrono::steady_clock::time_point::max()) override;

 private:
  struct Result {
    std::optional<bool> delivered;
    bool waited_for = true;  // false once deliver() has answered Pending
    std::function<void()> failed_later;
  };
  struct Job {
    MailMessage message;
    std::shared_ptr<Result> result;
  };
  // Called with the mutex held.
  bool enqueue(const MailMessage& message, std::shared_ptr<Result> result);
  void run();

  std::unique_ptr<Mailer> target_;
  std::chrono::milliseconds wait_;
  std::size_t capacity_;
  std::mutex mutex_;
  std::condition_variable wake_;
  std::condition_variable finished_;
  std::deque<Job> queue_;
  bool stopping_ = false;
  std::vector<std::thread> senders_;
};

}  // namespace codeswap
