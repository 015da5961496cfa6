#include "service/handler_failure.h"

#include "service/store/store_error.h"

namespace codeswap {

std::string error_text_for_log(std::string_view text) {
  static constexpr char kHex[] = "0123456789abcdef";
  text = text.substr(0, text.find_first_of("\r\n"));
  while (!text.empty() && text.back() == ' ') text.remove_suffix(1);
  std::string out;
  out.reserve(text.size());
  for (const char c : text) {
    const auto byte = static_cast<unsigned char>(c);
    if (byte < 0x20 || byte > 0x7e || c == '\\') {
      out += "\\x";
      out += kHex[byte >> 4];
      out += kHex[byte & 15];
    } else {
      out += c;
    }
  }
  return out.empty() ? "(no message)" : out;
}

void report_handler_failure(ServiceLog& log, ServiceMetrics& metrics, std::string_view action,
                            const std::exception& error) {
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
