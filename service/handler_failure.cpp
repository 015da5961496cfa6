/*
 * Turns an exception from a handler into one log line and one metric, choosing the metric by the
 * exception's type.
 */
#include "service/handler_failure.h"

#include "service/store/store_error.h"
#include "service/text/log_escape.h"

namespace codeswap {

std::string error_text_for_log(std::string_view text) {
  // Without a line break find_first_of gives npos, and substr then keeps the whole text.
  text = text.substr(0, text.find_first_of("\r\n"));
  while (!text.empty() && text.back() == ' ') text.remove_suffix(1);
  const std::string out = escape_for_log(text);
  return out.empty() ? "(no message)" : out;
}

void report_handler_failure(ServiceLog& log, ServiceMetrics& metrics, std::string_view action,
                            const std::exception& error) {
  // The pointer form of dynamic_cast gives null for other types instead of throwing.
  const bool in_store = dynamic_cast<const StoreError*>(&error) != nullptr;
  if (in_store) {
    metrics.count_store_error();
  } else {
    metrics.count_handler_error();
  }
  log.line("error: " + error_text_for_log(action) + (in_store ? ": store: " : ": ") +
           error_text_for_log(error.what()));
}

}  // namespace codeswap
