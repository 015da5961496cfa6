#include "service/store/store_transaction.h"

namespace codeswap {

StoreTransaction::StoreTransaction(StoreConnection& connection, Kind kind)
    : connection_(connection) {
  connection_.begin(kind);
}

StoreTransaction::~StoreTransaction() {
  if (open_) connection_.rollback();
}

void StoreTransaction::commit() {
  connection_.commit();
  open_ = false;
}

}  // namespace codeswap
