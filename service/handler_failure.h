#pragma once
// A request that failed inside its handler: the log says which action and why, and /metrics
// counts it (as a store error when the store failed, as a handler error otherwise).

#include <exception>
#include <string>
#include <string_view>

#include "service/service_log.h"
#include "service/service_metrics.h"

namespace codeswap {

void report_handler_failure(ServiceLog& log, ServiceMetrics& metrics, std::string_view action,
                            const std::exception& error);

// An error's text fit for the log: its first line only, since the store puts the values of the
// row it refused (an address, a code) on the lines after; control bytes, bytes past ASCII and
// "\" written as \xNN, so no text can pass for another line.
std::string error_text_for_log(std::string_view text);

}  // namespace codeswap
