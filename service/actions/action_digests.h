#pragma once
// The digest "s" of each action name, written once at start: every request carries one, and
// the salts never change while the service runs.

#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "common/request_digest.h"
#include "service/actions/action_table.h"

namespace codeswap {

class ActionDigests {
 public:
  explicit ActionDigests(const DigestSalts& salts) {
    for (const ActionEntry& action : action_table())
      digests_.emplace_back(action.name, action_digest(salts, action.name));
  }

  // The digest of a known action; nullptr for any other name.
  const std::string* of(std::string_view action) const {
    for (const auto& [name, digest] : digests_)
      if (name == action) return &digest;
    return nullptr;
  }

 private:
  std::vector<std::pair<std::string_view, std::string>> digests_;
};

}  // namespace codeswap
