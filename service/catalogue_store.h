#pragma once
// The catalogue in the store: games (with their codes) and promotional entries, in order.

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "service/catalogue_entry.h"
#include "service/connection_pool.h"

namespace codeswap {

class CatalogueStore {
 public:
  explicit CatalogueStore(ConnectionPool& pool) : pool_(pool) {}

  // Makes the stored catalogue list exactly `entries`, in their order. Games keep their codes;
  // a game left out of `entries` stops being listed but keeps its codes for a later return.
  // Running it again with the same entries changes nothing.
  void replace(const std::vector<CatalogueEntry>& entries);

  // The listed rows in display order, each game with its number of codes.
  std::vector<CatalogueEntry> list();

  // The listed game with this id (id, name, noreciprocal, ...), or nothing.
  static std::optional<CatalogueEntry> find_listed_game(SqliteConnection& connection,
                                                        std::int64_t id);

 private:
  ConnectionPool& pool_;
};

}  // namespace codeswap
