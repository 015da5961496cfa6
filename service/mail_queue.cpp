#include "service/mail_queue.h"

namespace codeswap {

MailQueue::MailQueue(std::unique_ptr<Mailer> target, std::size_t capacity)
    : target_(std::move(target)), capacity_(capacity), worker_([this] { run(); }) {}

MailQueue::~MailQueue() {
  {
    std::lock_guard lock(mutex_);
    stopping_ = true;
  }
  wake_.notify_all();
  worker_.join();
}

bool MailQueue::send(const MailMessage& message) {
  {
    std::lock_guard lock(mutex_);
    if (stopping_ || queue_.size() >= capacity_) return false;
    queue_.push_back(message);
  }
  wake_.notify_one();
  return true;
}

void MailQueue::run() {
  std::unique_lock lock(mutex_);
  for (;;) {
    wake_.wait(lock, [this] { return stopping_ || !queue_.empty(); });
    if (queue_.empty()) return;  // stopping and nothing left
    MailMessage message = std::move(queue_.front());
    queue_.pop_front();
    lock.unlock();
    target_->send(message);
    lock.lock();
  }
}

}  // namespace codeswap
