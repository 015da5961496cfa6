#pragma once
// A moment as UTC text in a strftime format: the logs' and listings' ISO 8601 form, a mail's
// Date header, an outbox file's name.

#include <cstdint>
#include <ctime>
#include <string>

namespace codeswap {

inline constexpr const char* kIsoUtc = "%Y-%m-%dT%H:%M:%SZ";

inline std::string utc_time_text(std::int64_t seconds, const char* format = kIsoUtc) {
  const auto time = static_cast<std::time_t>(seconds);
  std::tm utc{};
  gmtime_r(&time, &utc);
  char text[64];
  const std::size_t length = std::strftime(text, sizeof text, format, &utc);
  return std::string(text, length);
}

}  // namespace codeswap
