#include "service/store/code_store.h"

#include <algorithm>
#include <functional>

#include "service/store/catalogue_store.h"
#include "service/store/store_transaction.h"

namespace codeswap {

namespace {

struct StoredCode {
  std::int64_t id = 0;
  std::int64_t user_id = 0;
  std::string code;
  std::int64_t submitted_at = 0;
};

std::optional<StoredCode> read_code(StoreQuery& query) {
  if (!query.next()) return std::nullopt;
  return StoredCode{query.int64(0), query.int64(1), query.text(2), query.int64(3)};
}

std::optional<StoredCode> code_of_player(StoreConnection& connection, std::int64_t game_id,
                                         std::int64_t user_id) {
  auto query = connection.query(
      "SELECT id, user_id, code, submitted_at FROM codes WHERE game_id = ?1 AND user_id = ?2");
  query.bind(1, game_id).bind(2, user_id);
  return read_code(query);
}

std::optional<StoredCode> code_by_text(StoreConnection& connection, std::int64_t game_id,
                                       const std::string& code) {
  auto query = connection.query(
      "SELECT id, user_id, code, submitted_at FROM codes WHERE game_id = ?1 AND code = ?2");
  query.bind(1, game_id).bind(2, code);
  return read_code(query);
}

// Apps keep the ids of the codes they copied and posted, so the id of a removed code is never
// given to another. Writers hold the write lock, so the next id is unique.
constexpr const char* kInsertCode =
    "INSERT INTO codes (id, game_id, user_id, code, submitted_at, list_order) VALUES ("
    "(SELECT COALESCE(MAX(top), 0) + 1 FROM (SELECT MAX(id) AS top FROM codes UNION ALL "
    "SELECT MAX(id) FROM removed_codes) AS ids), ?1, ?2, ?3, ?4, ?5)";

// Writers hold the write lock, so the next order number is unique.
std::int64_t next_list_order(StoreConnection& connection) {
  auto query = connection.query("SELECT COALESCE(MAX(list_order), 0) + 1 FROM codes");
  query.next();
  return query.int64(0);
}

// The demo player's account, created validated on first use. It has no pass and never gets
// one: passes come only from validation links, which are only mailed to addresses.
std::int64_t demo_player_id(StoreConnection& connection, const std::string& player,
                            std::int64_t now) {
  connection
      .query(
          "INSERT INTO users (id, email, validated, created_at, last_mail_at) "
          "VALUES ((SELECT COALESCE(MAX(id), 0) + 1 FROM users), ?1, 1, ?2, 0) "
          "ON CONFLICT (email) DO UPDATE SET validated = 1")
      .bind(1, player)
      .bind(2, now)
      .run();
  auto query = connection.query("SELECT id FROM users WHERE email = ?1");
  query.bind(1, player);
  query.next();
  return query.int64(0);
}

}  // namespace

const CodeStore::KeptRows& CodeStore::top_rows(std::int64_t game_id, int limit, RowWriter write) {
  pool_.catch_up();
  // The versions are read before the rows, so rows read while a post or a catalogue change
  // commits are never kept under the newer version.
  const std::uint64_t version = rows_version(game_id);
  const std::uint64_t catalogue_version = catalogue_.version();
  const bool keep = pool_.kept_is_current();
  const auto current = [&](const KeptList& list) {
    return keep && list.version == version && list.catalogue_version == catalogue_version &&
           list.limit == limit && list.rows->write == write;
  };
  if (const KeptList* mine = thread_kept_.find(game_id); mine && current(*mine)) {
    return *mine->rows;
  }
  // Kept in this thread's slot even when it must not be trusted later: the slot holds the rows
  // for the caller, and `current` refuses them while out of step.
  KeptList list = shared_top_rows(game_id, limit, write, version, catalogue_version, keep, current);
  thread_kept_.keep(game_id, std::move(list));
  return *thread_kept_.find(game_id)->rows;
}

CodeStore::KeptList CodeStore::shared_top_rows(
    std::int64_t game_id, int limit, RowWriter write, std::uint64_t version,
    std::uint64_t catalogue_version, bool keep,
    const std::function<bool(const KeptList&)>& current) {
  {
    std::shared_lock lock(kept_mutex_);
    const auto it = kept_.find(game_id);
    if (it != kept_.end() && current(it->second)) return it->second;
  }
  auto rows = std::make_shared<KeptRows>();
  rows->write = write;
  {
    const CatalogueStore::Rows catalogue = catalogue_.list();  // held while it is searched
    const auto game = std::find_if(catalogue->begin(), catalogue->end(), [&](const auto& entry) {
      return entry.id == game_id && game_id > 0;
    });
    rows->listed = game != catalogue->end();
    rows->noreciprocal = rows->listed && game->noreciprocal == "1";
  }
  if (rows->listed) {
    auto connection = pool_.acquire();
    auto query = connection->query(
        "SELECT id, user_id, code FROM codes WHERE game_id = ?1 ORDER BY list_order DESC LIMIT ?2");
    query.bind(1, game_id).bind(2, std::int64_t{limit});
    while (query.next()) {
      rows->codes.push_back(ListedCode{query.int64(0), game_id, query.int64(1), query.text(2)});
    }
  }
  for (const auto& code : rows->codes) {
    rows->starts.push_back(rows->joined.size());
    rows->joined += write(code, false);
    rows->joined.push_back(',');
    rows->marked.push_back(write(code, true));
  }
  rows->starts.push_back(rows->joined.size());
  const KeptList list{version, catalogue_version, limit, rows};
  if (!keep) return list;
  std::lock_guard lock(kept_mutex_);
  KeptList& entry = kept_[game_id];
  if (version >= entry.version && catalogue_version >= entry.catalogue_version) entry = list;
  return list;
}

const std::vector<std::int64_t>& CodeStore::copiers_of_own_code(std::int64_t game_id,
                                                                std::int64_t user_id) {
  pool_.catch_up();
  const auto key = std::pair(game_id, user_id);
  const std::uint64_t version = copiers_version(key);
  const bool keep = pool_.kept_is_current();
  if (const KeptCopiers* mine = thread_copiers_.find(key); keep && mine && mine->first == version) {
    return *mine->second;
  }
  thread_copiers_.keep(key, {version, shared_copiers(key, version, keep)});
  return *thread_copiers_.find(key)->second;
}

CodeStore::Copiers CodeStore::shared_copiers(std::pair<std::int64_t, std::int64_t> key,
                                             std::uint64_t version, bool keep) {
  const auto [game_id, user_id] = key;
  if (keep) {
    std::shared_lock lock(kept_mutex_);
    const auto it = kept_copiers_.find(key);
    if (it != kept_copiers_.end() && it->second.first == version) return it->second.second;
  }
  auto copiers = std::make_shared<std::vector<std::int64_t>>();
  {
    auto connection = pool_.acquire();
    auto query = connection->query(
        "SELECT cp.copier_id FROM codes mine JOIN copies cp ON cp.code_id = mine.id "
        "WHERE mine.game_id = ?1 AND mine.user_id = ?2");
    query.bind(1, game_id).bind(2, user_id);
    while (query.next()) copiers->push_back(query.int64(0));
  }
  std::sort(copiers->begin(), copiers->end());
  if (!keep) return copiers;
  constexpr std::size_t kMostKept = 100000;
  std::lock_guard lock(kept_mutex_);
  if (kept_copiers_.size() >= kMostKept) kept_copiers_.clear();
  auto& entry = kept_copiers_[key];
  if (!entry.second || version >= entry.first) entry = {version, copiers};
  return copiers;
}

std::optional<std::size_t> CodeStore::append_listed(std::int64_t game_id, std::int64_t asker_id,
                                                    int limit, RowWriter write, std::string& out) {
  // One more than shown, so that leaving out the asker's own code still fills the list.
  const KeptRows& top = top_rows(game_id, limit + 1, write);
  if (!top.listed) return std::nullopt;
  const std::vector<std::int64_t>* copiers = nullptr;
  if (asker_id != 0 && !top.noreciprocal) copiers = &copiers_of_own_code(game_id, asker_id);
  out.reserve(out.size() + top.joined.size() + top.marked.size() + 2);
  // Runs of codes shown unmarked go over as one copy of the joined text; a marked code goes
  // over on its own, and the asker's own is left out.
  const std::size_t before = out.size();
  std::size_t run_begin = 0;
  std::size_t run_end = 0;
  const auto copy_run = [&] {
    if (run_end > run_begin) {
      out.append(top.joined, top.starts[run_begin], top.starts[run_end] - top.starts[run_begin]);
    }
    run_begin = run_end;
  };
  std::size_t listed = 0;
  for (std::size_t i = 0; i < top.codes.size(); ++i) {
    const ListedCode& code = top.codes[i];
    if (code.user_id == asker_id || static_cast<int>(listed) == limit) {
      copy_run();
      if (code.user_id == asker_id) {
        run_begin = run_end = i + 1;
        continue;
      }
      break;
    }
    ++listed;
    if (copiers && std::binary_search(copiers->begin(), copiers->end(), code.user_id)) {
      copy_run();
      out += top.marked[i];
      out.push_back(',');
      run_begin = run_end = i + 1;
    } else {
      run_end = i + 1;
    }
  }
  copy_run();
  if (out.size() > before) out.pop_back();  // the comma after the last one
  return listed;
}

std::optional<std::vector<CodeStore::ListedCode>> CodeStore::public_codes(std::int64_t game_id,
                                                                          int limit,
                                                                          RowWriter write) {
  // The kept rows hold one more than shown, for askers whose own code is left out.
  const KeptRows& top = top_rows(game_id, limit + 1, write);
  if (!top.listed) return std::nullopt;
  const auto shown = std::min(top.codes.size(), static_cast<std::size_t>(std::max(limit, 0)));
  return std::vector<ListedCode>(top.codes.begin(), top.codes.begin() + shown);
}

CodeStore::PostOutcome CodeStore::post(std::int64_t user_id, std::int64_t game_id,
                                       const std::string& code, bool repost, std::int64_t now,
                                       std::int64_t cooldown_seconds) {
  PostOutcome outcome;
  bool inserted = false;
  std::string change;
  pool_.write([&](StoreConnection& connection) {
    // Where writers run side by side, the player's code and the text for the game are locked
    // before they are read; the numbers a code takes when it is new or goes to the top, which
    // only one writer at a time may draw, only once it is known that they are needed.
    const std::string game = std::to_string(game_id);
    connection.lock_for_write("code " + game + " " + std::to_string(user_id));
    connection.lock_for_write("code text " + game + " " + code);
    {
      auto query = connection.query("SELECT blocked FROM users WHERE id = ?1");
      query.bind(1, user_id);
      if (query.next() && query.int64(0) != 0) {
        outcome = {PostResult::Blocked, 0};
        return;
      }
    }
    if (!CatalogueStore::find_listed_game(connection, game_id)) {
      outcome = {};
      return;
    }
    const auto own = code_of_player(connection, game_id, user_id);
    const auto same = code_by_text(connection, game_id, code);
    if (same && (!own || same->id != own->id)) {
      // Somebody already posted this code for the game.
      outcome = {PostResult::Exists, same->id};
      return;
    }
    const bool to_top = own && repost && now - own->submitted_at >= cooldown_seconds;
    const bool changed = own && own->code != code;
    if (own && !to_top && !changed) {
      outcome = {PostResult::Exists, own->id};
      return;
    }
    if (!own) {
      connection.lock_for_write("codes");
      connection.query(kInsertCode)
          .bind(1, game_id)
          .bind(2, user_id)
          .bind(3, code)
          .bind(4, now)
          .bind(5, next_list_order(connection))
          .run();
      outcome = {PostResult::Inserted, code_of_player(connection, game_id, user_id)->id};
      inserted = true;
    } else if (to_top) {
      connection.lock_for_write("codes");
      connection
          .query("UPDATE codes SET code = ?1, submitted_at = ?2, list_order = ?3 WHERE id = ?4")
          .bind(1, code)
          .bind(2, now)
          .bind(3, next_list_order(connection))
          .bind(4, own->id)
          .run();
      outcome = {changed ? PostResult::Updated : PostResult::Resubmitted, own->id};
    } else {
      connection.query("UPDATE codes SET code = ?1 WHERE id = ?2")
          .bind(1, code)
          .bind(2, own->id)
          .run();
      outcome = {PostResult::Updated, own->id};
    }
    change = pool_.announce_change(connection);
  });
  const bool changed = outcome.result == PostResult::Inserted ||
                       outcome.result == PostResult::Updated ||
                       outcome.result == PostResult::Resubmitted;
  if (changed) {
    rows_changed(game_id);
    copiers_changed({game_id, user_id});
    if (inserted) catalogue_.counts_changed();
    pool_.settle_change(change);
  }
  return outcome;
}

CodeStore::DemoPlacement CodeStore::place_demo_codes(const std::vector<DemoCode>& codes,
                                                     std::int64_t now) {
  DemoPlacement placement;
  if (codes.empty()) return placement;
  std::string change;
  pool_.write([&](StoreConnection& connection) {
    placement = DemoPlacement{};
    connection.lock_for_write("users");
    connection.lock_for_write("codes");
    std::unordered_map<std::string, std::int64_t> players;
    for (const auto& demo : codes) {
      auto [player, added] = players.try_emplace(demo.player, 0);
      if (added) player->second = demo_player_id(connection, demo.player, now);
      const std::int64_t user_id = player->second;

      if (const auto same = code_by_text(connection, demo.game_id, demo.code)) {
        if (same->user_id != user_id) placement.skipped.push_back(demo);
        continue;
      }
      if (const auto own = code_of_player(connection, demo.game_id, user_id)) {
        connection.query("UPDATE codes SET code = ?1 WHERE id = ?2")
            .bind(1, demo.code)
            .bind(2, own->id)
            .run();
        ++placement.replaced;
        continue;
      }
      connection.query(kInsertCode)
          .bind(1, demo.game_id)
          .bind(2, user_id)
          .bind(3, demo.code)
          .bind(4, now)
          .bind(5, next_list_order(connection))
          .run();
      ++placement.placed;
    }
    if (placement.placed + placement.replaced > 0) change = pool_.announce_change(connection);
  });
  if (placement.placed + placement.replaced > 0) {
    ++version_;
    catalogue_.counts_changed();
  }
  pool_.settle_change(change);
  return placement;
}

std::optional<std::vector<CodeStore::StoredCode>> CodeStore::stored_codes(std::int64_t game_id) {
  auto connection = pool_.acquire();
  StoreTransaction transaction(*connection, TransactionKind::Read);  // the game and its codes
  {
    auto query = connection->query("SELECT 1 FROM games WHERE id = ?1");
    query.bind(1, game_id);
    if (!query.next()) return std::nullopt;
  }
  auto query = connection->query(
      "SELECT c.id, u.email, c.code, c.submitted_at FROM codes c JOIN users u ON u.id = c.user_id "
      "WHERE c.game_id = ?1 ORDER BY c.list_order DESC");
  query.bind(1, game_id);
  std::vector<StoredCode> codes;
  while (query.next()) {
    codes.push_back(StoredCode{query.int64(0), query.text(1), query.text(2), query.int64(3)});
  }
  return codes;
}

std::optional<CodeStore::RemovedCode> CodeStore::remove(std::int64_t code_id, std::int64_t now) {
  std::optional<RemovedCode> removed;
  std::int64_t owner = 0;
  std::string change;
  pool_.write([&](StoreConnection& connection) {
    removed.reset();
    connection.lock_for_write("codes");
    {
      auto query = connection.query(
          "SELECT game_id, user_id, (SELECT COUNT(*) FROM copies WHERE code_id = ?1) FROM codes "
          "WHERE id = ?1");
      query.bind(1, code_id);
      if (!query.next()) return;
      removed = RemovedCode{query.int64(0), query.int64(2)};
      owner = query.int64(1);
    }
    connection.query("DELETE FROM copies WHERE code_id = ?1").bind(1, code_id).run();
    connection.query("DELETE FROM codes WHERE id = ?1").bind(1, code_id).run();
    connection.query("INSERT INTO removed_codes (id, game_id, removed_at) VALUES (?1, ?2, ?3)")
        .bind(1, code_id)
        .bind(2, removed->game_id)
        .bind(3, now)
        .run();
    change = pool_.announce_change(connection);
  });
  if (!removed) return std::nullopt;
  rows_changed(removed->game_id);
  copiers_changed({removed->game_id, owner});
  catalogue_.counts_changed();
  pool_.settle_change(change);
  return removed;
}

CodeStore::CopyResult CodeStore::record_copy(std::int64_t copier_id, std::int64_t game_id,
                                             std::int64_t code_id, std::int64_t now) {
  std::optional<std::int64_t> owner;
  std::string change;
  // Conflict-safe on its own: a copy recorded twice is one row.
  pool_.write([&](StoreConnection& connection) {
    {
      auto query = connection.query(
          "SELECT c.user_id FROM codes c JOIN games g ON g.id = c.game_id "
          "WHERE c.id = ?1 AND c.game_id = ?2 AND g.position IS NOT NULL");
      query.bind(1, code_id).bind(2, game_id);
      owner = query.next() ? std::optional(query.int64(0)) : std::nullopt;
      if (!owner) return;
    }
    connection
        .query(
            "INSERT INTO copies (copier_id, code_id, copied_at) VALUES (?1, ?2, ?3) "
            "ON CONFLICT DO NOTHING")
        .bind(1, copier_id)
        .bind(2, code_id)
        .bind(3, now)
        .run();
    change = pool_.announce_change(connection);
  });
  if (!owner) return CopyResult::NoCode;
  copiers_changed({game_id, *owner});
  pool_.settle_change(change);
  return CopyResult::Recorded;
}

}  // namespace codeswap
