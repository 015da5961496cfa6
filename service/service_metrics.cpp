#include "service/service_metrics.h"

#include <cstdio>

namespace codeswap {

namespace {

std::string number(double value) {
  char text[32];
  std::snprintf(text, sizeof text, "%.9g", value);
  return text;
}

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

std::string_view outcome_of(int status) {
  if (status == 429) return "limited";
  if (status >= 500) return "unavailable";
  if (status >= 400) return "refused";
  return "ok";
}

void ServiceMetrics::count_request(std::string_view action, int status, double seconds) {
  std::lock_guard lock(mutex_);
  ++requests_[{std::string(action), std::string(outcome_of(status))}];
  Latency& latency = latency_[std::string(action)];
  for (std::size_t i = 0; i < kBounds.size(); ++i) {
    if (seconds <= kBounds[i]) {
      ++latency.buckets[i];
      break;
    }
  }
  ++latency.count;
  latency.sum += seconds;
}

void ServiceMetrics::count_mail(bool handed_on) {
  std::lock_guard lock(mutex_);
  ++(handed_on ? mails_sent_ : mails_failed_);
}

void ServiceMetrics::count_store_error() {
  std::lock_guard lock(mutex_);
  ++store_errors_;
}

std::string ServiceMetrics::render(std::int64_t codes, std::int64_t players) const {
  std::lock_guard lock(mutex_);
  std::string out;
  family(out, "codeswap_requests_total", "counter", "Requests answered, by action and outcome.");
  for (const auto& [key, count] : requests_) {
    out += "codeswap_requests_total{action=\"" + key.first + "\",outcome=\"" + key.second + "\"} " +
           std::to_string(count) + "\n";
  }
  family(out, "codeswap_request_seconds", "histogram", "Time to answer a request, by action.");
  for (const auto& [action, latency] : latency_) {
    std::uint64_t cumulative = 0;
    const std::string label = "codeswap_request_seconds_bucket{action=\"" + action + "\",le=\"";
    for (std::size_t i = 0; i < kBounds.size(); ++i) {
      cumulative += latency.buckets[i];
      out += label + number(kBounds[i]) + "\"} " + std::to_string(cumulative) + "\n";
    }
    out += label + "+Inf\"} " + std::to_string(latency.count) + "\n";
    out += "codeswap_request_seconds_sum{action=\"" + action + "\"} " + number(latency.sum) + "\n";
    out += "codeswap_request_seconds_count{action=\"" + action + "\"} " +
           std::to_string(latency.count) + "\n";
  }
  family(out, "codeswap_mails_total", "counter",
         "Validation mails handed to the outbox or mail server, and mails that failed.");
  out += "codeswap_mails_total{result=\"sent\"} " + std::to_string(mails_sent_) + "\n";
  out += "codeswap_mails_total{result=\"failed\"} " + std::to_string(mails_failed_) + "\n";
  family(out, "codeswap_store_errors_total", "counter", "Requests that failed in the store.");
  out += "codeswap_store_errors_total " + std::to_string(store_errors_) + "\n";
  family(out, "codeswap_codes", "gauge", "Codes listed in the catalogue's games.");
  out += "codeswap_codes " + std::to_string(codes) + "\n";
  family(out, "codeswap_players", "gauge", "Registered addresses.");
  out += "codeswap_players " + std::to_string(players) + "\n";
  return out;
}

}  // namespace codeswap
