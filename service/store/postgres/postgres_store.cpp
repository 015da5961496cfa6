/*
 * Connects and updates the schema before there is a pool, so that failures surface here, then
 * hands over that same connection as the pool's first.
 */
#include "service/store/postgres/postgres_store.h"

#include "service/store/postgres/postgres_connection.h"
#include "service/store/postgres/postgres_schema.h"

namespace codeswap {

std::unique_ptr<ConnectionPool> open_postgres_store(const std::string& url, std::size_t most) {
  auto first = std::make_unique<PostgresConnection>(url);
  apply_postgres_schema(*first);
  // The lambda keeps its own copy of url, so it can outlive the argument.
  auto pool = std::make_unique<ConnectionPool>(
      std::move(first), [url] { return std::make_unique<PostgresConnection>(url); }, most);
  pool->location = url;
  return pool;
}

}  // namespace codeswap
