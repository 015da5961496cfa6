#pragma once
// The /work.php bodies the store benchmarks send, as the app writes them.

#include <string>

#include "bench/service_process.h"
#include "common/request_digest.h"

namespace codeswap {

inline std::string post_key_body(const BenchPlayer& player, int game, const std::string& key) {
  return bench_body("PostYourKey", {{"email", player.email},
                                    {"pass", player.pass},
                                    {"regal", std::to_string(game)},
                                    {"key", key},
                                    {"repost", "0"},
                                    {"a", write_digest(DigestSalts{}, player.email)}});
}

inline std::string copy_body(const BenchPlayer& copier, int game, std::int64_t own_code,
                             std::int64_t code) {
  return bench_body("AddFriendCode", {{"email", copier.email},
                                      {"pass", copier.pass},
                                      {"regal", std::to_string(game)},
                                      {"keyadd", std::to_string(own_code)},
                                      {"keyadded", "0"},
                                      {"added", std::to_string(code)},
                                      {"reciprocal", "0"},
                                      {"a", write_digest(DigestSalts{}, copier.email)}});
}

// A registered player's list, or with no player the unregistered one.
inline std::string list_body(const BenchPlayer* player, int game) {
  const std::string email = player ? player->email : "Email";
  return bench_body("ListFriendCodes", {{"email", email},
                                        {"pass", player ? player->pass : "0"},
                                        {"regal", std::to_string(game)},
                                        {"noreciprocal", "0"},
                                        {"nouniversal", "0"},
                                        {"a", read_digest(DigestSalts{}, email)}});
}

inline std::string get_list_body() { return bench_body("GetList", {}); }

}  // namespace codeswap
