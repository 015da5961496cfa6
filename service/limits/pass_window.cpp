#include "service/limits/pass_window.h"

namespace codeswap {

void PassWindow::open(std::int64_t user_id, std::string pass, std::string client, std::int64_t now,
                      std::int64_t until) {
  std::lock_guard lock(mutex_);
  std::erase_if(entries_, [now](const auto& entry) { return entry.second.until <= now; });
  entries_[user_id] = Entry{std::move(pass), std::move(client), until};
}

std::optional<std::string> PassWindow::take(std::int64_t user_id, const std::string& client,
                                            std::int64_t now) {
  std::lock_guard lock(mutex_);
  const auto it = entries_.find(user_id);
  if (it == entries_.end()) return std::nullopt;
  if (now >= it->second.until) {
    entries_.erase(it);
    return std::nullopt;
  }
  if (it->second.client.empty() || it->second.client != client) return std::nullopt;
  std::string pass = std::move(it->second.pass);
  entries_.erase(it);
  return pass;
}

}  // namespace codeswap
