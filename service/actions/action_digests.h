#pragma once
// The digest "s" of each action name, written once at start: every request carries one, and
// the salts never change while the service runs.

#include <array>
#include <string>
#include <string_view>

#include "common/request_digest.h"

namespace codeswap {

class ActionDigests {
 public:
  static constexpr std::array<std::string_view, 5> kActions = {
      "GetList", "ListFriendCodes", "CheckEmail", "PostYourKey", "AddFriendCode"};

  explicit ActionDigests(const DigestSalts& salts) {
    for (std::size_t i = 0; i < kActions.size(); ++i)
      digests_[i] = action_digest(salts, kActions[i]);
  }

  // The digest of a known action; nullptr for any other name.
  const std::string* of(std::string_view action) const {
    for (std::size_t i = 0; i < kActions.size(); ++i) {
      if (kActions[i] == action) return &digests_[i];
    }
    return nullptr;
  }

 private:
  std::array<std::string, kActions.size()> digests_;
};

}  // namespace codeswap
