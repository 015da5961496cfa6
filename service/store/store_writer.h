#pragma once
// Where a store's write transactions run when they must not run on the request threads: one
// writer that commits what is waiting in one transaction.

#include <functional>

#include "service/store/store_connection.h"

namespace codeswap {

class StoreWriter {
 public:
  using Work = std::function<void(StoreConnection&)>;
  virtual ~StoreWriter() = default;
  // Runs `work` inside a write transaction and returns once that transaction has committed.
  // What `work` throws is thrown here, and its changes are undone without undoing the others'.
  virtual void run(const Work& work) = 0;
};

}  // namespace codeswap
