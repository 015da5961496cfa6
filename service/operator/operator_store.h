#pragma once
// The store an operator's command works on: the same one the service uses (the SQLite file or
// the PostgreSQL database of the configuration), opened beside a service that may be running
// on it. On PostgreSQL the command's changes are announced like an instance's, and the command
// ends only once the running instances have heard of them.

#include <memory>
#include <string>

#include "service/clock.h"
#include "service/service_config.h"
#include "service/store/account_store.h"
#include "service/store/catalogue_store.h"
#include "service/store/change_feed.h"
#include "service/store/code_store.h"
#include "service/store/connection_pool.h"

namespace codeswap {

class OperatorStore {
 public:
  // Throws std::runtime_error with a message for the operator when the store cannot be opened;
  // an SQLite file that does not exist yet is not created.
  OperatorStore(ServiceConfig config, const Clock& clock);
  ~OperatorStore();

  const Clock& clock;
  CatalogueStore& catalogue() { return *catalogue_; }
  AccountStore& accounts() { return *accounts_; }
  CodeStore& codes() { return *codes_; }
  ConnectionPool& pool() { return *pool_; }
  int schema_version();

 private:
  ServiceConfig config_;
  std::unique_ptr<ConnectionPool> pool_;
  std::unique_ptr<CatalogueStore> catalogue_;
  std::unique_ptr<AccountStore> accounts_;
  std::unique_ptr<CodeStore> codes_;
  std::unique_ptr<ChangeFeed> changes_;
};

}  // namespace codeswap
