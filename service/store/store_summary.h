#pragma once
// What a store holds, counted for its operator: games, promotions, players, codes and copies.
// Never a pass, a link or a hash of one.

#include <cstdint>
#include <string>
#include <vector>

#include "service/store/connection_pool.h"

namespace codeswap {

struct StoreSummary {
  struct Game {
    std::int64_t id = 0;
    std::string name;
    bool listed = false;  // false: left out of the catalogue, its codes kept
    std::int64_t codes = 0;
  };
  std::vector<Game> games;  // the listed in catalogue order, then the others by id
  std::int64_t promotions = 0;
  std::int64_t players = 0;  // registered addresses
  std::int64_t validated_players = 0;
  std::int64_t blocked_players = 0;
  std::int64_t demo_players = 0;  // the catalogue's, who are not addresses
  std::int64_t codes = 0;
  std::int64_t copies = 0;
  std::int64_t removed_codes = 0;
};

// Read in one transaction, so the counts agree with each other.
StoreSummary summarize_store(ConnectionPool& pool);

}  // namespace codeswap
