// The queue in front of a slow mail server: how long a request waits for it, and how many mails
// are under way at once.

#include "service/mail/mail_queue.h"

#include <gtest/gtest.h>

#include <atomic>
#include <condition_variable>
#include <mutex>

namespace codeswap {
namespace {

using namespace std::chrono_literals;

// A mail server that holds every mail until released, then fails them all.
class HeldMailer : public Mailer {
 public:
  bool send(const MailMessage&) override {
    std::unique_lock lock(mutex_);
    ++held_;
    changed_.notify_all();
    changed_.wait(lock, [this] { return released_; });
    return false;
  }
  // True once `count` mails are held at the same time (false if that never comes).
  bool holds(int count) {
    std::unique_lock lock(mutex_);
    return changed_.wait_for(lock, 10s, [&] { return held_ >= count; });
  }
  void release() {
    std::lock_guard lock(mutex_);
    released_ = true;
    changed_.notify_all();
  }

 private:
  std::mutex mutex_;
  std::condition_variable changed_;
  int held_ = 0;
  bool released_ = false;
};

TEST(MailQueue, AWaitThatIsUsedUpAlreadyAnswersPendingAndFailuresComeBackTogether) {
  auto target = std::make_unique<HeldMailer>();
  HeldMailer& server = *target;
  std::atomic<int> failed{0};
  {
    // A wait far longer than any test: only the request's own time left can end it.
    MailQueue queue(std::move(target), std::chrono::hours(1));
    const auto used_up = std::chrono::steady_clock::now() - 1s;
    for (int i = 0; i < 8; ++i) {
      EXPECT_EQ(queue.deliver(
                    MailMessage{}, [&failed] { ++failed; }, used_up),
                Mailer::Delivery::Pending);
    }
    EXPECT_TRUE(server.holds(8));  // all of them under way at once
    server.release();
  }  // the queue ends once every mail is through
  EXPECT_EQ(failed, 8);
}

}  // namespace
}  // namespace codeswap
