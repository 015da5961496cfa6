#pragma once
// Counts what another mailer does with each mail for the metrics: handed on, or failed (at once
// or, for a mail still under way, later).

#include <memory>

#include "service/mail/mailer.h"
#include "service/service_metrics.h"

namespace codeswap {

class MeteredMailer : public Mailer {
 public:
  MeteredMailer(std::unique_ptr<Mailer> target, ServiceMetrics& metrics)
      : target_(std::move(target)), metrics_(metrics) {}

  bool send(const MailMessage& message) override {
    const bool sent = target_->send(message);
    metrics_.count_mail(sent);
    return sent;
  }

  Delivery deliver(const MailMessage& message, std::function<void()> failed_later,
                   std::chrono::steady_clock::time_point answer_by =
                       std::chrono::steady_clock::time_point::max()) override {
    ServiceMetrics& metrics = metrics_;
    const Delivery delivery = target_->deliver(
        message,
        [&metrics, failed_later = std::move(failed_later)] {
          metrics.count_mail(false);
          if (failed_later) failed_later();
        },
        answer_by);
    if (delivery != Delivery::Pending) metrics_.count_mail(delivery == Delivery::Sent);
    return delivery;
  }

 private:
  std::unique_ptr<Mailer> target_;
  ServiceMetrics& metrics_;
};

}  // namespace codeswap
