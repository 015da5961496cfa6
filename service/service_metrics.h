#pragma once
// What the service counts for its operator, served as GET /metrics in the Prometheus text
// format: requests by action and outcome, their answer times, mails handed on and failed, store
// errors, and what the store holds. Labels name actions and outcomes only: no address, no field.

#include <array>
#include <atomic>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace codeswap {

class ServiceMetrics {
 public:
  ServiceMetrics();

  // `action` is one of the five actions, "validate", "health", "metrics" or "other".
  void count_request(std::string_view action, int status, double seconds);
  void count_mail(bool handed_on);
  void count_store_error();
  // A handler that failed for another reason than the store (a fault of the service itself).
  void count_handler_error();

  // The whole exposition, with the store's numbers read by the caller.
  std::string render(std::int64_t codes, std::int64_t players) const;

 private:
  static constexpr std::array<double, 10> kBounds = {0.0005, 0.001, 0.0025, 0.005, 0.01,
                                                     0.025,  0.05,  0.1,    0.5,   2.5};
  // The names count_request is given beside the protocol's actions.
  static constexpr std::array<std::string_view, 7> kOtherLabels = {
      "catalogue_page", "game_page", "health", "metrics", "other", "validate", "web_asset"};
  static constexpr std::array<std::string_view, 4> kOutcomes = {"limited", "ok", "refused",
                                                                "unavailable"};
  struct Counts {
    std::array<std::atomic<std::uint64_t>, kOutcomes.size()> outcomes{};
    std::array<std::atomic<std::uint64_t>, kBounds.size()> buckets{};  // not cumulative
    std::atomic<std::uint64_t> count{0};
    std::atomic<std::uint64_t> nanoseconds{0};
  };
  // Every request is counted, on every loop thread: each thread counts in a shard of its own
  // (by a number drawn once per thread), so that no lock or cache line is shared on the way.
  struct alignas(64) Shard {
    std::unique_ptr<Counts[]> actions;  // one per label
  };
  // The actions' names and the other labels, in the order the exposition lists them.
  std::vector<std::string_view> labels_;
  static constexpr std::size_t kShards = 16;
  std::array<Shard, kShards> shards_;
  std::atomic<std::uint64_t> mails_sent_{0};
  std::atomic<std::uint64_t> mails_failed_{0};
  std::atomic<std::uint64_t> store_errors_{0};
  std::atomic<std::uint64_t> handler_errors_{0};
};

// "ok", "refused" (4xx), "limited" (429) or "unavailable" (5xx).
std::string_view outcome_of(int status);

}  // namespace codeswap
