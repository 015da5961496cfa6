#pragma once
// Text from outside fit for a log line: control bytes, bytes outside ASCII and "\" are written
// as \xNN, so no request or error can move the cursor of whoever reads the log or pass for
// another line.

#include <string>
#include <string_view>

namespace codeswap {

std::string escape_for_log(std::string_view text);

}  // namespace codeswap
