#pragma once
// A sample code the catalogue file places in a game, so that a fresh service shows what the app
// is for. Its owner is a demo player: an account nobody can log in as.

#include <cstdint>
#include <string>

namespace codeswap {

struct DemoCode {
  std::int64_t game_id = 0;
  std::string code;
  std::string player;  // the demo player's name; never an e-mail address
};

}  // namespace codeswap
