#pragma once
// A failed SQLite call, with SQLite's result code.

#include <string>

#include "service/store/store_error.h"

namespace codeswap {

class SqliteError : public StoreError {
 public:
  SqliteError(int code, const std::string& message) : StoreError(message), code_(code) {}
  int code() const { return code_; }

 private:
  int code_;
};

}  // namespace codeswap
