#pragma once
// A transaction that rolls back unless committed.

#include "service/store/store_connection.h"

namespace codeswap {

class StoreTransaction {
 public:
  using Kind = TransactionKind;
  StoreTransaction(StoreConnection& connection, Kind kind);
  StoreTransaction(const StoreTransaction&) = delete;
  StoreTransaction& operator=(const StoreTransaction&) = delete;
  ~StoreTransaction();

  void commit();

 private:
  StoreConnection& connection_;
  bool open_ = true;
};

}  // namespace codeswap
