/*
 * Counts requests in per-thread shards of atomic counters and turns them, on demand, into
 * Prometheus text. The constructor fixes the sorted label list, and a label's position in that
 * list is its slot in the shards, so the list must not change afterwards. Counting takes no lock;
 * render pays for that by adding the shards together. The mail and error counters are single
 * atomics outside the shards, and the numbers of codes and players come in from the caller.
 */
#include "service/service_metrics.h"

#include <algorithm>
#include <cstdio>

#include "service/actions/action_table.h"

namespace codeswap {

namespace {

// Nine significant digits keep the bounds as they are written in the header: 0.0005 becomes
// "0.0005", not a rounded 0.000500000024.
std::string number(double value) {
  char text[32];
  std::snprintf(text, sizeof text, "%.9g", value);
  return text;
}

// The help text goes out unescaped, so it must hold no line break or backslash.
void family(std::string& out, const char* name, const char* type, const char* help) {
  out += "# HELP ";
  out += name;
  out += ' ';
  out += help;
  out += "\n# TYPE ";
  out += name;
  out += ' ';
  out += type;
  out += '\n';
}

}  // namespace

// The 429 test comes first, since 429 would otherwise count as refused. Everything below 400 is
// "ok", redirects included. Each name returned must be in kOutcomes, because count_request uses
// its position there as an array index unchecked.
std::string_view outcome_of(int status) {
  if (status == 429) return "limited";
  if (status >= 500) return "unavailable";
  if (status >= 400) return "refused";
  return "ok";
}

namespace {

// The number is drawn at a thread's first call and kept for its life. With 16 shards the 17th
// thread gets shard 0 again; the counters are atomic, so shared shards still count right.
std::size_t this_threads_shard(std::size_t shards) {
  static std::atomic<std::size_t> next{0};
  thread_local const std::size_t shard = next++ % shards;
  return shard;
}

// Answers names.size() for a name that is not there, which callers must test before indexing.
template <class Names>
std::size_t index_of(const Names& names, std::string_view name) {
  for (std::size_t i = 0; i < names.size(); ++i) {
    if (names[i] == name) return i;
  }
  return names.size();
}

}  // namespace

ServiceMetrics::ServiceMetrics() : labels_(kOtherLabels.begin(), kOtherLabels.end()) {
  for (const ActionEntry& action : action_table()) labels_.push_back(action.name);
  std::sort(labels_.begin(), labels_.end());
  // Sized by the finished label list, with every counter starting at zero.
  for (Shard& shard : shards_) shard.actions = std::make_unique<Counts[]>(labels_.size());
}

void ServiceMetrics::count_request(std::string_view action, int status, double seconds) {
  std::size_t slot = index_of(labels_, action);
  // An unknown action is counted as "other", so callers cannot add labels.
  if (slot == labels_.size()) slot = index_of(labels_, "other");
  Counts& counts = shards_[this_threads_shard(kShards)].actions[slot];
  constexpr auto relaxed = std::memory_order_relaxed;
  counts.outcomes[index_of(kOutcomes, outcome_of(status))].fetch_add(1, relaxed);
  // Only the first bound that fits is counted: 0.003 s goes into the 0.005 bucket alone. A request
  // slower than 2.5 s goes into none and shows up only in count.
  for (std::size_t i = 0; i < kBounds.size(); ++i) {
    if (seconds <= kBounds[i]) {
      counts.buckets[i].fetch_add(1, relaxed);
      break;
    }
  }
  counts.count.fetch_add(1, relaxed);
  counts.nanoseconds.fetch_add(static_cast<std::uint64_t>(seconds * 1e9), relaxed);
}

void ServiceMetrics::count_mail(bool handed_on) { ++(handed_on ? mails_sent_ : mails_failed_); }

void ServiceMetrics::count_store_error() { ++store_errors_; }

void ServiceMetrics::count_handler_error() { ++handler_errors_; }

std::string ServiceMetrics::render(std::int64_t codes, std::int64_t players) const {
  // The shards summed; an action never asked for is left out.
  struct Sum {
    std::array<std::uint64_t, kOutcomes.size()> outcomes{};
    std::array<std::uint64_t, kBounds.size()> buckets{};
    std::uint64_t count = 0;
    std::uint64_t nanoseconds = 0;
  };
  // Same order as labels_, so one index serves both.
  std::vector<Sum> sums(labels_.size());
  for (const Shard& shard : shards_) {
    for (std::size_t a = 0; a < labels_.size(); ++a) {
      const Counts& counts = shard.actions[a];
      Sum& sum = sums[a];
      for (std::size_t o = 0; o < kOutcomes.size(); ++o) sum.outcomes[o] += counts.outcomes[o];
      for (std::size_t b = 0; b < kBounds.size(); ++b) sum.buckets[b] += counts.buckets[b];
      sum.count += counts.count;
      sum.nanoseconds += counts.nanoseconds;
    }
  }
  std::string out;
  family(out, "codeswap_requests_total", "counter", "Requests answered, by action and outcome.");
  for (std::size_t a = 0; a < labels_.size(); ++a) {
    for (std::size_t o = 0; o < kOutcomes.size(); ++o) {
      if (sums[a].outcomes[o] == 0) continue;
      out += "codeswap_requests_total{action=\"" + std::string(labels_[a]) + "\",outcome=\"" +
             std::string(kOutcomes[o]) + "\"} " + std::to_string(sums[a].outcomes[o]) + "\n";
    }
  }
  family(out, "codeswap_request_seconds", "histogram", "Time to answer a request, by action.");
  for (std::size_t a = 0; a < labels_.size(); ++a) {
    const Sum& sum = sums[a];
    if (sum.count == 0) continue;
    const std::string action(labels_[a]);
    std::uint64_t cumulative = 0;
    const std::string label = "codeswap_request_seconds_bucket{action=\"" + action + "\",le=\"";
    for (std::size_t i = 0; i < kBounds.size(); ++i) {
      // The format wants each bucket to include the faster ones: 2 requests under 0.005 and 1 more
      // under 0.01 are written as 2 and 3.
      cumulative += sum.buckets[i];
      out += label + number(kBounds[i]) + "\"} " + std::to_string(cumulative) + "\n";
    }
    // Taken from count, not from cumulative, which lacks the requests slower than the last bound.
    out += label + "+Inf\"} " + std::to_string(sum.count) + "\n";
    out += "codeswap_request_seconds_sum{action=\"" + action + "\"} " +
           number(static_cast<double>(sum.nanoseconds) / 1e9) + "\n";
    out += "codeswap_request_seconds_count{action=\"" + action + "\"} " +
           std::to_string(sum.count) + "\n";
  }
  // From here on the samples are written even at zero, unlike those per action.
  family(out, "codeswap_mails_total", "counter",
         "Validation mails handed to the outbox or mail server, and mails that failed.");
  out += "codeswap_mails_total{result=\"sent\"} " + std::to_string(mails_sent_) + "\n";
  out += "codeswap_mails_total{result=\"failed\"} " + std::to_string(mails_failed_) + "\n";
  family(out, "codeswap_store_errors_total", "counter", "Requests that failed in the store.");
  out += "codeswap_store_errors_total " + std::to_string(store_errors_) + "\n";
  family(out, "codeswap_handler_errors_total", "counter",
         "Requests that failed in their handler for a reason other than the store.");
  out += "codeswap_handler_errors_total " + std::to_string(handler_errors_) + "\n";
  family(out, "codeswap_codes", "gauge", "Codes listed in the catalogue's games.");
  out += "codeswap_codes " + std::to_string(codes) + "\n";
  family(out, "codeswap_players", "gauge", "Registered addresses.");
  out += "codeswap_players " + std::to_string(players) + "\n";
  return out;
}

}  // namespace codeswap
