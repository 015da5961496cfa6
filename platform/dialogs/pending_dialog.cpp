#include "platform/dialogs/pending_dialog.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>

namespace platform {

namespace {

std::string quoted(std::string_view text) {
  std::string out = "\"";
  for (const char c : text) {
    if (c == '"' || c == '\\') out += '\\';
    if (c == '\n') {
      out += "\\n";
      continue;
    }
    out += c;
  }
  return out + "\"";
}

}  // namespace

std::string_view dialog_kind_name(DialogKind kind) {
  switch (kind) {
    case DialogKind::text:
      return "text";
    case DialogKind::number:
      return "number";
    case DialogKind::question:
      return "question";
    case DialogKind::message:
      return "message";
  }
  return "text";
}

std::string describe(const PendingDialog& d) {
  std::string line = std::to_string(d.handle) + " " + std::string(dialog_kind_name(d.kind)) + " " +
                     quoted(d.prompt);
  if (d.kind == DialogKind::text || d.kind == DialogKind::number)
    line += " default " + quoted(d.default_text);
  return line;
}

std::string format_dialog_number(double value) {
  if (!std::isfinite(value) || value == 0) return "0";
  char buffer[64];
  if (value == std::floor(value) && std::fabs(value) < 1e15)
    std::snprintf(buffer, sizeof buffer, "%.0f", value);
  else
    std::snprintf(buffer, sizeof buffer, "%.15g", value);
  return buffer;
}

std::optional<double> parse_dialog_number(std::string_view text) {
  size_t first = text.find_first_not_of(" \t");
  if (first == std::string_view::npos) return std::nullopt;
  size_t last = text.find_last_not_of(" \t");
  const std::string core(text.substr(first, last - first + 1));
  // Plain decimal only: no hexadecimal, no "inf" or "nan" that strtod would also take.
  for (const char c : core)
    if (!((c >= '0' && c <= '9') || c == '.' || c == '-' || c == '+' || c == 'e' || c == 'E'))
      return std::nullopt;
  char* end = nullptr;
  const double value = std::strtod(core.c_str(), &end);
  if (end != core.c_str() + core.size() || !std::isfinite(value)) return std::nullopt;
  return value;
}

}  // namespace platform
