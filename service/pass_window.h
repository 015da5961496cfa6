#pragma once
// The passes that CheckEmail may still hand out: each one only in the window after its player
// opened a validation link. Kept in memory alone, so no pass is ever written down in the
// clear; after a restart the player simply asks for a new link.

#include <cstdint>
#include <mutex>
#include <optional>
#include <string>
#include <unordered_map>

namespace codeswap {

class PassWindow {
 public:
  // Replaces the player's pending pass; forgets every window that closed before `now`.
  void open(std::int64_t user_id, std::string pass, std::int64_t now, std::int64_t until);

  // The pass to hand out to this player at `now`, or nothing once the window has closed.
  std::optional<std::string> current(std::int64_t user_id, std::int64_t now);

 private:
  struct Entry {
    std::string pass;
    std::int64_t until = 0;
  };
  std::mutex mutex_;
  std::unordered_map<std::int64_t, Entry> entries_;
};

}  // namespace codeswap
