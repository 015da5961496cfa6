#pragma once
// Opens the PostgreSQL store, which several service instances may share.

#include <cstddef>
#include <memory>
#include <string>

#include "service/store/connection_pool.h"

namespace codeswap {

// Connects, brings the schema up to date and keeps at most `most` connections open. Throws
// StoreError.
std::unique_ptr<ConnectionPool> open_postgres_store(const std::string& url, std::size_t most);

}  // namespace codeswap
