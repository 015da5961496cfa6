#pragma once
// Players in the store: registration, validation links and passes. Links and passes are kept
// only as hashes. Addresses are compared without case: all variants are one account, stored as
// first written.

#include <cstdint>
#include <functional>
#include <mutex>
#include <optional>
#include <shared_mutex>
#include <string>
#include <unordered_map>

#include "service/store/connection_pool.h"
#include "service/thread_slots.h"

namespace codeswap {

class AccountStore {
 public:
  struct User {
    std::int64_t id = 0;
    bool validated = false;
    bool blocked = false;  // by an operator: mailed nothing, posts nothing
  };

  enum class MailOutcome { Registered, Resent, TooSoon, Limited, Blocked };

  enum class BlockResult { Changed, AlreadySo, NoSuchAddress };

  // What record_validation_mail wrote, so that it can be taken back if the mail fails.
  struct MailRecord {
    MailOutcome outcome = MailOutcome::TooSoon;
    std::int64_t user_id = 0;
    std::int64_t mailed_at = 0;
    std::int64_t previous_mail_at = 0;
    std::string token_hash;
  };

  struct LinkOutcome {
    enum class Kind { Validated, Unknown, Expired } kind = Kind::Unknown;
    std::int64_t user_id = 0;
    std::string client;  // the client address that asked for the link
  };

  // What a link's page shows, read without changing anything.
  struct LinkView {
    enum class State {
      Unknown,    // no such link, or used and its pass window over
      Usable,     // not opened yet
      Expired,    // not opened in time
      Confirmed,  // opened, and its pass window still open
    } state = State::Unknown;
    // Usable: the address the link confirms, when its mail was asked for (0: not recorded, for
    // links mailed by older builds) and the client address that asked.
    std::string email;
    std::int64_t asked_at = 0;
    std::string client;
    // Confirmed: the end of the pass window, and whether the app has fetched its pass.
    std::int64_t window_until = 0;
    bool picked_up = false;
  };

  explicit AccountStore(ConnectionPool& pool) : pool_(pool) {}

  std::optional<User> find_user(const std::string& email);

  // Registered addresses (demo players are not addresses).
  std::int64_t count_players();

  // The validated player with this address who holds this pass, or nothing. Passes are never
  // taken back, so a player once found is remembered and later asks need no store read.
  std::optional<std::int64_t> find_player(const std::string& email, const std::string& pass);

  // Registers the address if it is new and stores a validation link for it, with the client
  // address that asked and the time (`now`), unless the address is blocked, a mail went to it less
  // than `interval_seconds` ago or `within_limits` (asked only when a mail is due, inside the write
  // transaction) says no.
  // Committed before the mail is sent, so that no write lock is held while a mail server is slow.
  MailRecord record_validation_mail(const std::string& email, const std::string& client,
                                    std::int64_t now, std::int64_t interval_seconds,
                                    const std::string& token_hash, std::int64_t expires_at,
                                    const std::function<bool(StoreConnection&)>& within_limits);

  // Takes back a recorded mail that was never handed to the mail server: its link goes, the
  // mail interval is as before, and an account it registered goes too. Only what is still as
  // recorded is touched, so a later mail or a validation in between is kept.
  void withdraw_validation_mail(const MailRecord& record);

  // What the link's page shows, changing nothing.
  LinkView view_validation_link(const std::string& token_hash, std::int64_t now);

  // Uses up a validation link: marks its player validated and opens the pass window until
  // `window_until` for the client that asked for the link (replacing a window still open). The
  // window keeps the link's hash, so that the link's page shows it confirmed while it lasts.
  LinkOutcome open_validation_link(const std::string& token_hash, std::int64_t now,
                                   std::int64_t window_until);

  // Anyone with the app can compute "a", so a pass goes only to the client that asked for the
  // opened link, only while its window is open, and only once: then the pass with this hash is
  // the player's, and true. Any other ask changes nothing. No pass is written down in the
  // clear: its hash is stored only when it is handed out. The window stays until it ends, without
  // its client, so that the link's page still says "confirmed".
  bool hand_out_pass(std::int64_t user_id, const std::string& client, const std::string& pass_hash,
                     std::int64_t now);

  // Blocks or unblocks the address (every account of it, whatever the case). Mails and posts
  // read the mark from the store each time, so it holds at once in every instance.
  BlockResult set_blocked(const std::string& email, bool blocked);

 private:
  static void withdraw(StoreConnection& connection, const MailRecord& record);

  ConnectionPool& pool_;
  std::shared_mutex players_mutex_;  // every ask reads, a new player writes
  // Address key, '\n', the pass's fingerprint: the player's id.
  std::unordered_map<std::string, std::int64_t> known_players_;
  ThreadSlots<std::string, std::int64_t> thread_players_;  // the same, as this thread found them
};

}  // namespace codeswap
