#pragma once
// What the service counts for its operator, served as GET /metrics in the Prometheus text
// format: requests by action and outcome, their answer times, mails handed on and failed, store
// errors, and what the store holds. Labels name actions and outcomes only: no address, no field.

#include <array>
#include <cstdint>
#include <map>
#include <mutex>
#include <string>
#include <string_view>

namespace codeswap {

class ServiceMetrics {
 public:
  // `action` is one of the five actions, "validate", "health", "metrics" or "other".
  void count_request(std::string_view action, int status, double seconds);
  void count_mail(bool handed_on);
  void count_store_error();

  // The whole exposition, with the store's numbers read by the caller.
  std::string render(std::int64_t codes, std::int64_t players) const;

 private:
  static constexpr std::array<double, 10> kBounds = {0.0005, 0.001, 0.0025, 0.005, 0.01,
                                                     0.025,  0.05,  0.1,    0.5,   2.5};
  struct Latency {
    std::array<std::uint64_t, kBounds.size()> buckets{};  // not cumulative
    std::uint64_t count = 0;
    double sum = 0;
  };
  mutable std::mutex mutex_;
  std::map<std::pair<std::string, std::string>, std::uint64_t> requests_;  // action, outcome
  std::map<std::string, Latency> latency_;
  std::uint64_t mails_sent_ = 0;
  std::uint64_t mails_failed_ = 0;
  std::uint64_t store_errors_ = 0;
};

// "ok", "refused" (4xx), "limited" (429) or "unavailable" (5xx).
std::string_view outcome_of(int status);

}  // namespace codeswap
