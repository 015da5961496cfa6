#pragma once
// Logs an operator's change in the access log's form, so that it can be audited like a
// request: who (operator:USER in place of the client address), the command as method and
// path, a status as HTTP would give it, and the rows changed in place of the reply size.

#include <cstdint>
#include <ostream>
#include <string>

#include "service/service_log.h"

namespace codeswap {

class OperatorLog {
 public:
  explicit OperatorLog(std::ostream* out);

  // For instance change("REMOVE", "/codes/17", 200, 3).
  void change(const std::string& method, const std::string& path, int status, std::int64_t rows);

 private:
  ServiceLog log_;
  std::string who_;
};

}  // namespace codeswap
