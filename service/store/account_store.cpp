/*
 * Keeps players, validation links, pass windows and passes in the database, and remembers players
 * it has already identified. A registration passes through record_validation_mail, which stores
 * the account and link, open_validation_link, which trades the link for a window, and
 * hand_out_pass, which trades the window for a pass that find_player then accepts.
 * withdraw_validation_mail undoes the first step. Changes run in pool_.write callbacks, which take
 * a named lock where two callers could collide and set their result afresh, so that nothing
 * carries over if a callback is run again.
 */
#include "service/store/account_store.h"

#include "service/secret_token.h"
#include "service/text/field_rules.h"

namespace codeswap {

// A blocked or unvalidated account is returned like any other; the caller has to look at the
// flags.
std::optional<AccountStore::User> AccountStore::find_user(const std::string& email) {
  auto connection = pool_.acquire();
  // The oldest account of the address, as record_validation_mail picks it.
  auto query = connection->query(
      "SELECT id, validated, blocked FROM users WHERE email = ?1 COLLATE NOCASE ORDER BY id "
      "LIMIT 1");
  query.bind(1, email);
  if (!query.next()) return std::nullopt;
  return User{query.int64(0), query.int64(1) != 0, query.int64(2) != 0};
}

// The "@" tells addresses from demo player names. Accounts that are not validated yet are counted
// too.
std::int64_t AccountStore::count_players() {
  auto connection = pool_.acquire();
  auto query = connection->query("SELECT COUNT(*) FROM users WHERE email LIKE '%@%'");
  return query.next() ? query.int64(0) : 0;
}

// Looks in three places, cheapest first: this thread's own slots without a lock, the shared map
// under a shared lock, then the store. Only hits are remembered, so a player whose pass is handed
// out later is found at the next ask.
std::optional<std::int64_t> AccountStore::find_player(const std::string& email,
                                                      const std::string& pass) {
  constexpr std::size_t kMostRemembered = 100000;
  // Remembered by the pass's fingerprint: a player asking again costs no stored hash.
  std::string key = address_key(email);
  const std::uint64_t fingerprint = secret_fingerprint(pass);
  // The fingerprint is appended as its 8 raw bytes, which may include zero bytes; std::string
  // keeps them, as it stores its length.
  key.push_back('\n');
  key.append(reinterpret_cast<const char*>(&fingerprint), sizeof fingerprint);
  if (const std::int64_t* mine = thread_players_.find(key)) return *mine;
  {
    std::shared_lock lock(players_mutex_);
    if (const auto it = known_players_.find(key); it != known_players_.end()) {
      // Copied to this thread's slots, so its next ask for the same player skips the shared lock.
      thread_players_.keep(key, it->second);
      return it->second;
    }
  }
  const std::string pass_hash = secret_hash(pass);
  std::int64_t user_id = 0;
  {
    // The scope returns the connection to the pool before the exclusive lock below is taken, so no
    // thread waits for that lock while holding one. The join accepts a pass only for the account
    // it belongs to, and only once that account is validated.
    auto connection = pool_.acquire();
    auto query = connection->query(
        "SELECT u.id FROM users u JOIN passes p ON p.user_id = u.id "
        "WHERE u.email = ?1 COLLATE NOCASE AND u.validated = 1 AND p.pass_hash = ?2");
    query.bind(1, email).bind(2, pass_hash);
    if (!query.next()) return std::nullopt;
    user_id = query.int64(0);
  }
  thread_players_.keep(key, user_id);
  std::lock_guard lock(players_mutex_);
  // At 100000 players the whole map is dropped and fills again from the store, which bounds memory
  // without tracking ages.
  if (known_players_.size() >= kMostRemembered) known_players_.clear();
  // If another thread stored the same key in the meantime, emplace leaves that entry, which holds
  // the same id.
  known_players_.emplace(key, user_id);
  return user_id;
}

// The checks run in order: blocked, interval, limits. Each refusal returns before the account or
// link is written.
AccountStore::MailRecord AccountStore::record_validation_mail(
    const std::string& email, const std::string& client, std::int64_t now,
    std::int64_t interval_seconds, const std::string& token_hash, std::int64_t expires_at,
    const std::function<bool(StoreConnection&)>& within_limits) {
  MailRecord record;
  pool_.write([&](StoreConnection& connection) {
    record = MailRecord{};
    // Keyed by address_key, as in set_blocked, so two first asks for one address cannot both find
    // no account and insert it twice.
    connection.lock_for_write("address " + address_key(email));
    std::optional<std::int64_t> user_id;
    {
      // Stores written before addresses were compared without case may hold several variants
      // of one address: the oldest is the account, and a mail to any of them starts the
      // interval.
      auto query = connection.query(
          "SELECT id, last_mail_at, "
          "(SELECT MAX(last_mail_at) FROM users WHERE email = ?1 COLLATE NOCASE), blocked "
          "FROM users WHERE email = ?1 COLLATE NOCASE ORDER BY id LIMIT 1");
      query.bind(1, email);
      if (query.next()) {
        if (query.int64(3) != 0) {
          record.outcome = MailOutcome::Blocked;
          return;
        }
        // Leaves the outcome at its default, TooSoon. With an interval of 600 and the newest mail
        // at 1000, an ask at 1500 stops here and one at 1600 goes on.
        if (now - query.int64(2) < interval_seconds) return;
        user_id = query.int64(0);
        // The account's own time, not the maximum over all variants, because withdraw writes it
        // back to this very row.
        record.previous_mail_at = query.int64(1);
      }
    }
    if (!within_limits(connection)) {
      record.outcome = MailOutcome::Limited;
      return;
    }
    const bool registered = !user_id;
    if (registered) {
      // Two new addresses hold different address locks, so without this one both could read the
      // same maximum. An empty table gives 0 + 1 = 1; ids 1, 2 and 7 give 8.
      connection.lock_for_write("users");  // the next number
      connection
          .query(
              "INSERT INTO users (id, email, created_at, last_mail_at) "
              "VALUES ((SELECT COALESCE(MAX(id), 0) + 1 FROM users), ?1, ?2, ?2)")
          .bind(1, email)
          .bind(2, now)
          .run();
      // An exact comparison is enough here, since the row was just written with this spelling.
      auto query = connection.query("SELECT id FROM users WHERE email = ?1");
      query.bind(1, email);
      query.next();
      user_id = query.int64(0);
    } else {
      connection.query("UPDATE users SET last_mail_at = ?1 WHERE id = ?2")
          .bind(1, now)
          .bind(2, *user_id)
          .run();
    }
    // Clears the expired links of all players, not just this one. A link whose time equals `now`
    // counts as expired, as it does when viewed or opened.
    connection.query("DELETE FROM validation_tokens WHERE expires_at <= ?1").bind(1, now).run();
    connection
        .query(
            "INSERT INTO validation_tokens (token_hash, user_id, expires_at, client, asked_at) "
            "VALUES (?1, ?2, ?3, ?4, ?5)")
        .bind(1, token_hash)
        .bind(2, *user_id)
        .bind(3, expires_at)
        .bind(4, client)
        .bind(5, now)
        .run();
    record.outcome = registered ? MailOutcome::Registered : MailOutcome::Resent;
    record.user_id = *user_id;
    record.mailed_at = now;
    record.token_hash = token_hash;
  });
  return record;
}

void AccountStore::withdraw_validation_mail(const MailRecord& record) {
  // Each statement touches only what is still as recorded, so it needs no lock of its own.
  pool_.write([&](StoreConnection& connection) { withdraw(connection, record); });
}

void AccountStore::withdraw(StoreConnection& connection, const MailRecord& record) {
  // Must come first: the NOT EXISTS test below would otherwise see this very link and keep the
  // account.
  connection.query("DELETE FROM validation_tokens WHERE token_hash = ?1")
      .bind(1, record.token_hash)
      .run();
  if (record.outcome == MailOutcome::Registered) {
    // Passes, codes and copies all need a validated account, so an unvalidated one without
    // links holds nothing else.
    connection
        .query(
            "DELETE FROM users WHERE id = ?1 AND validated = 0 AND last_mail_at = ?2 "
            "AND NOT EXISTS (SELECT 1 FROM validation_tokens WHERE user_id = ?1)")
        .bind(1, record.user_id)
        .bind(2, record.mailed_at)
        .run();
  } else {
    // The time works as a version mark. If this mail was recorded at 1000 and another followed at
    // 2000, the row no longer holds 1000 and nothing is changed.
    connection.query("UPDATE users SET last_mail_at = ?1 WHERE id = ?2 AND last_mail_at = ?3")
        .bind(1, record.previous_mail_at)
        .bind(2, record.user_id)
        .bind(3, record.mailed_at)
        .run();
  }
}

// Opening a link deletes its token and puts its hash in the pass window, so a hash missing from
// the first table is looked up in the second. Found in neither, it stays Unknown.
AccountStore::LinkView AccountStore::view_validation_link(const std::string& token_hash,
                                                          std::int64_t now) {
  LinkView view;
  auto connection = pool_.acquire();
  {
    auto query = connection->query(
        "SELECT t.expires_at, t.asked_at, t.client, u.email FROM validation_tokens t "
        "JOIN users u ON u.id = t.user_id WHERE t.token_hash = ?1");
    query.bind(1, token_hash);
    if (query.next()) {
      if (query.int64(0) <= now) {
        view.state = LinkView::State::Expired;
        return view;
      }
      view.state = LinkView::State::Usable;
      view.asked_at = query.int64(1);
      view.client = query.text(2);
      view.email = query.text(3);
      return view;
    }
  }
  // Windows opened by an older build hold no link's hash, so none is found here.
  auto query = connection->query(
      "SELECT open_until, client FROM pass_windows WHERE link_hash = ?1 AND open_until > ?2");
  query.bind(1, token_hash).bind(2, now);
  if (query.next()) {
    view.state = LinkView::State::Confirmed;
    view.window_until = query.int64(0);
    // hand_out_pass empties the client when it gives out the pass, so an empty one means fetched.
    view.picked_up = query.text(1).empty();
  }
  return view;
}

AccountStore::LinkOutcome AccountStore::open_validation_link(const std::string& token_hash,
                                                             std::int64_t now,
                                                             std::int64_t window_until) {
  LinkOutcome outcome;
  pool_.write([&](StoreConnection& connection) {
    outcome = LinkOutcome{};
    connection.lock_for_write("link " + token_hash);  // used up once, whoever presses
    std::int64_t expires_at = 0;
    {
      auto query = connection.query(
          "SELECT user_id, expires_at, client FROM validation_tokens WHERE token_hash = ?1");
      query.bind(1, token_hash);
      // No such link, or already used: the outcome keeps its default, Unknown.
      if (!query.next()) return;
      outcome.user_id = query.int64(0);
      expires_at = query.int64(1);
      outcome.client = query.text(2);
    }
    // Deleted before the expiry test, so an expired link is used up as well and a second press
    // finds it Unknown.
    connection.query("DELETE FROM validation_tokens WHERE token_hash = ?1")
        .bind(1, token_hash)
        .run();
    if (expires_at <= now) {
      outcome.kind = LinkOutcome::Kind::Expired;
      return;
    }
    outcome.kind = LinkOutcome::Kind::Validated;
    connection.query("UPDATE users SET validated = 1 WHERE id = ?1").bind(1, outcome.user_id).run();
    connection.query("DELETE FROM pass_windows WHERE open_until <= ?1").bind(1, now).run();
    // A player has one window at most. A newer link takes it over with its own client, end and
    // hash, so the client of the earlier link can no longer fetch a pass.
    connection
        .query(
            "INSERT INTO pass_windows (user_id, client, open_until, link_hash) "
            "VALUES (?1, ?2, ?3, ?4) "
            "ON CONFLICT (user_id) DO UPDATE SET client = excluded.client, "
            "open_until = excluded.open_until, link_hash = excluded.link_hash")
        .bind(1, outcome.user_id)
        .bind(2, outcome.client)
        .bind(3, window_until)
        .bind(4, token_hash)
        .run();
  });
  return outcome;
}

// Decides twice: first from a plain read that turns most asks away, then again under the lock,
// where the answer counts.
bool AccountStore::hand_out_pass(std::int64_t user_id, const std::string& client,
                                 const std::string& pass_hash, std::int64_t now) {
  const auto window = [&](StoreConnection& connection) {
    auto query = connection.query("SELECT client, open_until FROM pass_windows WHERE user_id = ?1");
    query.bind(1, user_id);
    return query.next() ? std::optional(std::pair(query.text(0), query.int64(1))) : std::nullopt;
  };
  {
    // Most asks find no window, or one for another client: those need no writer.
    auto connection = pool_.acquire();
    const auto seen = window(*connection);
    // A window that has ended is let through, though it yields no pass, so that the writer deletes
    // it: with open_until 1000 and `now` 1200 the row goes and the result is false.
    if (!seen || (seen->second > now && (seen->first.empty() || seen->first != client))) {
      return false;
    }
  }
  bool handed = false;
  pool_.write([&](StoreConnection& connection) {
    connection.lock_for_write("pass window " + std::to_string(user_id));
    const auto open = window(connection);  // again, for the writer: another ask may have won
    handed = false;
    if (!open) return;
    // The test for an empty client matters: an ask with an empty client would otherwise match a
    // window that has already given out its pass.
    handed = open->second > now && !open->first.empty() && open->first == client;
    if (open->second <= now) {
      connection.query("DELETE FROM pass_windows WHERE user_id = ?1").bind(1, user_id).run();
    }
    if (handed) {
      // Once only: without its client the window hands out nothing more.
      connection.query("UPDATE pass_windows SET client = '' WHERE user_id = ?1")
          .bind(1, user_id)
          .run();
      // Stored in the same write that empties the client, so the window is not spent without its
      // pass being recorded.
      connection.query("INSERT INTO passes (pass_hash, user_id, created_at) VALUES (?1, ?2, ?3)")
          .bind(1, pass_hash)
          .bind(2, user_id)
          .bind(3, now)
          .run();
    }
  });
  return handed;
}

AccountStore::BlockResult AccountStore::set_blocked(const std::string& email, bool blocked) {
  BlockResult result = BlockResult::NoSuchAddress;
  pool_.write([&](StoreConnection& connection) {
    connection.lock_for_write("address " + address_key(email));
    std::int64_t accounts = 0;
    std::int64_t already = 0;
    {
      // SUM over no rows is NULL, hence the COALESCE. With three variants of which one is blocked,
      // blocking finds 3 accounts and 1 already so, and updates them all.
      auto query = connection.query(
          "SELECT COUNT(*), COALESCE(SUM(CASE WHEN blocked = ?2 THEN 1 ELSE 0 END), 0) FROM "
          "users WHERE email = ?1 COLLATE NOCASE");
      query.bind(1, email).bind(2, std::int64_t{blocked ? 1 : 0});
      query.next();
      accounts = query.int64(0);
      already = query.int64(1);
    }
    // Must precede the next test: for an unknown address both counts are 0, which would read as
    // AlreadySo.
    if (accounts == 0) {
      result = BlockResult::NoSuchAddress;
      return;
    }
    if (already == accounts) {
      result = BlockResult::AlreadySo;
      return;
    }
    connection.query("UPDATE users SET blocked = ?2 WHERE email = ?1 COLLATE NOCASE")
        .bind(1, email)
        .bind(2, std::int64_t{blocked ? 1 : 0})
        .run();
    result = BlockResult::Changed;
  });
  return result;
}

}  // namespace codeswap
