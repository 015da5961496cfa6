#include "service/mail/mail_queue.h"

#include <algorithm>

namespace codeswap {

MailQueue::MailQueue(std::unique_ptr<Mailer> target, std::chrono::milliseconds wait,
                     std::size_t capacity, int senders)
    : target_(std::move(target)), wait_(wait), capacity_(capacity) {
  for (int i = 0; i < std::max(1, senders); ++i) senders_.emplace_back([this] { run(); });
}

MailQueue::~MailQueue() {
  {
    std::lock_guard lock(mutex_);
    stopping_ = true;
  }
  wake_.notify_all();
  for (auto& sender : senders_) sender.join();
}

bool MailQueue::enqueue(const MailMessage& message, std::shared_ptr<Result> result) {
  if (stopping_ || queue_.size() >= capacity_) return false;
  queue_.push_back(Job{message, std::move(result)});
  wake_.notify_one();
  return true;
}

bool MailQueue::send(const MailMessage& message) {
  std::lock_guard lock(mutex_);
  return enqueue(message, nullptr);
}

Mailer::Delivery MailQueue::deliver(const MailMessage& message, std::function<void()> failed_later,
                                    std::chrono::steady_clock::time_point answer_by) {
  auto result = std::make_shared<Result>();
  result->failed_later = std::move(failed_later);
  const auto until = std::min(std::chrono::steady_clock::now() + wait_, answer_by);
  std::unique_lock lock(mutex_);
  if (!enqueue(message, result)) return Delivery::Failed;
  finished_.wait_until(lock, until, [&] { return result->delivered.has_value(); });
  if (result->delivered) return *result->delivered ? Delivery::Sent : Delivery::Failed;
  result->waited_for = false;
  return Delivery::Pending;
}

void MailQueue::run() {
  std::unique_lock lock(mutex_);
  for (;;) {
    wake_.wait(lock, [this] { return stopping_ || !queue_.empty(); });
    if (queue_.empty()) return;  // stopping and nothing left
    Job job = std::move(queue_.front());
    queue_.pop_front();
    lock.unlock();
    const bool delivered = target_->send(job.message);
    lock.lock();
    if (!job.result) continue;
    job.result->delivered = delivered;
    finished_.notify_all();
    if (!delivered && !job.result->waited_for && job.result->failed_later) {
      lock.unlock();
      job.result->failed_later();
      lock.lock();
    }
  }
}

}  // namespace codeswap
