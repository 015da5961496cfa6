#pragma once
// Players in the store: registration, validation links and passes. Links and passes are kept
// only as hashes. Addresses are compared without case: all variants are one account, stored as
// first written.

#include <cstdint>
#include <functional>
#include <mutex>
#include <optional>
#include <string>
#include <unordered_map>

#include "service/connection_pool.h"

namespace codeswap {

class AccountStore {
 public:
  struct User {
    std::int64_t id = 0;
    bool validated = false;
  };

  enum class MailOutcome { Registered, Resent, TooSoon, Limited, MailFailed };
  enum class SendResult { Sent, Limited, Failed };

  struct LinkOutcome {
    enum class Kind { Validated, Unknown, Expired } kind = Kind::Unknown;
    std::int64_t user_id = 0;
    std::string client;  // the client address that asked for the link
  };

  explicit AccountStore(ConnectionPool& pool) : pool_(pool) {}

  std::optional<User> find_user(const std::string& email);

  // The validated player with this address who holds this pass, or nothing. Passes are never
  // taken back, so a player once found is remembered and later asks need no store read.
  std::optional<std::int64_t> find_player(const std::string& email, const std::string& pass);

  // Registers the address if it is new and stores a validation link for it, with the client
  // address that asked, unless a mail went to the address less than `interval_seconds` ago.
  // `send` runs inside the transaction, so a mail that cannot be sent leaves no trace.
  MailOutcome record_validation_mail(const std::string& email, const std::string& client,
                                     std::int64_t now, std::int64_t interval_seconds,
                                     const std::string& token_hash, std::int64_t expires_at,
                                     const std::function<SendResult()>& send);

  // What opening the link would find, changing nothing.
  LinkOutcome::Kind look_up_validation_link(const std::string& token_hash, std::int64_t now);

  // Uses up a validation link: marks its player validated and stores the new pass's hash.
  LinkOutcome open_validation_link(const std::string& token_hash, const std::string& pass_hash,
                                   std::int64_t now);

 private:
  ConnectionPool& pool_;
  std::mutex players_mutex_;
  std::unordered_map<std::string, std::int64_t> known_players_;  // address key, '\n', pass hash
};

}  // namespace codeswap
