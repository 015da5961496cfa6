#pragma once
// The passes that CheckEmail may still hand out: each one only in the window after its player
// opened a validation link, only to the client that asked for that link, and only once. Kept
// in memory alone, so no pass is ever written down in the clear; after a restart the player
// simply asks for a new link.

#include <cstdint>
#include <mutex>
#include <optional>
#include <string>
#include <unordered_map>

namespace codeswap {

class PassWindow {
 public:
  // Replaces the player's pending pass, to be handed to `client` alone; forgets every window
  // that closed before `now`.
  void open(std::int64_t user_id, std::string pass, std::string client, std::int64_t now,
            std::int64_t until);

  // The pass for this player when `client` is the one it waits for and its window is still
  // open at `now`; the pass is then forgotten. Nothing for any other client, whose ask leaves
  // the pass waiting.
  std::optional<std::string> take(std::int64_t user_id, const std::string& client,
                                  std::int64_t now);

 private:
  struct Entry {
    std::string pass;
    std::string client;
    std::int64_t until = 0;
  };
  std::mutex mutex_;
  std::unordered_map<std::int64_t, Entry> entries_;
};

}  // namespace codeswap
