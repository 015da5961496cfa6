#pragma once
// A failed store operation. Caught at the request boundary and answered as "unavailable".

#include <stdexcept>
#include <string>

namespace codeswap {

class SqliteError : public std::runtime_error {
 public:
  SqliteError(int code, const std::string& message) : std::runtime_error(message), code_(code) {}
  int code() const { return code_; }

 private:
  int code_;
};

}  // namespace codeswap
