// A code-log record read back from "loog.ini": whatever the file holds, the record read is one
// that writing and reading again gives back unchanged.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "app/local_records.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string text(reinterpret_cast<const char*>(data), size);
  const codeswap::LogRecord record = codeswap::parse_record(text);
  const codeswap::LogRecord again =
      codeswap::parse_record(codeswap::join_record(record.title, record.code, record.url));
  if (again.title != record.title || again.code != record.code || again.url != record.url) {
    std::abort();
  }
  return 0;
}
