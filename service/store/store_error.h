#pragma once
// A failed store operation, whatever the engine. Caught at the request boundary and answered as
// "unavailable".

#include <stdexcept>
#include <string>

namespace codeswap {

class StoreError : public std::runtime_error {
 public:
  explicit StoreError(const std::string& message) : std::runtime_error(message) {}
};

}  // namespace codeswap
