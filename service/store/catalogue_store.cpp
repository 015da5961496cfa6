#include "service/store/catalogue_store.h"

#include <algorithm>
#include <map>
#include <set>

namespace codeswap {

namespace {

struct StoredGame {
  CatalogueEntry entry;
  std::optional<std::int64_t> position;  // none: not listed
};

std::map<std::int64_t, StoredGame> stored_games(StoreConnection& connection) {
  auto query = connection.query(
      "SELECT g.id, g.name, g.keytype, g.url, g.noreciprocal, g.nouniversal, g.position, "
      "(SELECT COUNT(*) FROM codes c WHERE c.game_id = g.id) FROM games g");
  std::map<std::int64_t, StoredGame> games;
  while (query.next()) {
    StoredGame game;
    game.entry.id = query.int64(0);
    game.entry.name = query.text(1);
    game.entry.keytype = query.text(2);
    game.entry.url = query.text(3);
    game.entry.noreciprocal = query.text(4);
    game.entry.nouniversal = query.text(5);
    if (!query.is_null(6)) game.position = query.int64(6);
    game.entry.total_codes = query.int64(7);
    games.emplace(game.entry.id, std::move(game));
  }
  return games;
}

std::vector<CatalogueEntry> stored_promotions(StoreConnection& connection) {
  auto query = connection.query("SELECT name, keytype, url FROM promotions ORDER BY position");
  std::vector<CatalogueEntry> promotions;
  while (query.next()) {
    CatalogueEntry entry;
    entry.name = query.text(0);
    entry.keytype = query.text(1);
    entry.url = query.text(2);
    promotions.push_back(std::move(entry));
  }
  return promotions;
}

bool same_listing(const CatalogueEntry& a, const CatalogueEntry& b) {
  return a.name == b.name && a.keytype == b.keytype && a.url == b.url &&
         a.noreciprocal == b.noreciprocal && a.nouniversal == b.nouniversal;
}

// Compares what the store held with what `entries` make of it.
CatalogueChanges compare(const std::map<std::int64_t, StoredGame>& before,
                         const std::vector<CatalogueEntry>& promotions_before,
                         const std::vector<CatalogueEntry>& entries) {
  CatalogueChanges changes;
  std::vector<CatalogueEntry> promotions_after;
  std::set<std::int64_t> listed;
  std::int64_t position = 0;
  for (const auto& entry : entries) {
    const std::int64_t place = position++;
    if (entry.id == 0) {
      promotions_after.push_back(entry);
      continue;
    }
    listed.insert(entry.id);
    const auto old = before.find(entry.id);
    if (old == before.end()) {
      changes.added.push_back({entry.id, 0});
    } else if (!old->second.position) {
      changes.returned.push_back({entry.id, old->second.entry.total_codes});
    } else if (!same_listing(old->second.entry, entry)) {
      changes.changed.push_back({entry.id, old->second.entry.total_codes});
    } else if (*old->second.position != place) {
      ++changes.moved;
    }
  }
  for (const auto& [id, game] : before) {
    if (game.position && !listed.count(id)) changes.hidden.push_back({id, game.entry.total_codes});
  }
  changes.promotions_before = static_cast<std::int64_t>(promotions_before.size());
  changes.promotions_after = static_cast<std::int64_t>(promotions_after.size());
  changes.promotions_changed =
      !std::equal(promotions_before.begin(), promotions_before.end(), promotions_after.begin(),
                  promotions_after.end(), [](const auto& a, const auto& b) {
                    return a.name == b.name && a.keytype == b.keytype && a.url == b.url;
                  });
  return changes;
}

}  // namespace

CatalogueChanges CatalogueStore::replace(const std::vector<CatalogueEntry>& entries) {
  CatalogueChanges changes;
  std::string change;
  pool_.write([&](StoreConnection& connection) {
    connection.lock_for_write("catalogue");
    changes = compare(stored_games(connection), stored_promotions(connection), entries);
    connection.query("UPDATE games SET position = NULL").run();
    connection.query("DELETE FROM promotions").run();
    std::int64_t position = 0;
    for (const auto& entry : entries) {
      if (entry.id == 0) {
        connection
            .query("INSERT INTO promotions (position, name, keytype, url) VALUES (?1, ?2, ?3, ?4)")
            .bind(1, position)
            .bind(2, entry.name)
            .bind(3, entry.keytype)
            .bind(4, entry.url)
            .run();
      } else {
        connection
            .query(
                "INSERT INTO games (id, name, keytype, url, noreciprocal, nouniversal, position) "
                "VALUES (?1, ?2, ?3, ?4, ?5, ?6, ?7) ON CONFLICT (id) DO UPDATE SET "
                "name = excluded.name, keytype = excluded.keytype, url = excluded.url, "
                "noreciprocal = excluded.noreciprocal, nouniversal = excluded.nouniversal, "
                "position = excluded.position")
            .bind(1, entry.id)
            .bind(2, entry.name)
            .bind(3, entry.keytype)
            .bind(4, entry.url)
            .bind(5, entry.noreciprocal)
            .bind(6, entry.nouniversal)
            .bind(7, position)
            .run();
      }
      ++position;
    }
    change = pool_.announce_change(connection);
  });
  counts_changed();
  pool_.settle_change(change);
  return changes;
}

CatalogueStore::Rows CatalogueStore::list() {
  pool_.catch_up();
  return kept_rows();
}

CatalogueStore::Rows CatalogueStore::kept_rows() {
  // The version is read before the rows, so rows read while a change commits are never kept
  // under the newer version.
  const std::uint64_t version = version_.load();
  const bool keep = pool_.kept_is_current();
  if (keep) {
    std::shared_lock lock(mutex_);
    if (rows_ && rows_version_ == version) return rows_;
  }
  auto rows = std::make_shared<const std::vector<CatalogueEntry>>(read_rows());
  if (!keep) return rows;
  std::lock_guard lock(mutex_);
  if (version >= rows_version_) {
    rows_ = rows;
    rows_version_ = version;
    text_.reset();
  }
  return rows;
}

std::shared_ptr<const std::string> CatalogueStore::written(Writer write) {
  pool_.catch_up();
  const std::uint64_t version = version_.load();
  if (pool_.kept_is_current()) {
    std::shared_lock lock(mutex_);
    if (text_ && rows_version_ == version && writer_ == write) return text_;
  }
  const Rows rows = kept_rows();
  auto text = std::make_shared<const std::string>(write(*rows));
  std::lock_guard lock(mutex_);
  // Kept only with the rows it was written from.
  if (rows_ == rows) {
    writer_ = write;
    text_ = text;
  }
  return text;
}

std::optional<CatalogueEntry> CatalogueStore::find_listed_game(std::int64_t id) {
  if (id <= 0) return std::nullopt;
  const Rows rows = list();
  for (const auto& entry : *rows) {
    if (entry.id == id) return entry;
  }
  return std::nullopt;
}

std::vector<CatalogueEntry> CatalogueStore::read_rows() {
  auto connection = pool_.acquire();
  auto query = connection->query(
      "SELECT g.id, g.name, g.keytype, g.url, g.noreciprocal, g.nouniversal, "
      "(SELECT COUNT(*) FROM codes c WHERE c.game_id = g.id), g.position "
      "FROM games g WHERE g.position IS NOT NULL "
      "UNION ALL SELECT 0, name, keytype, url, '0', '0', 0, position FROM promotions "
      "ORDER BY 8");
  std::vector<CatalogueEntry> rows;
  while (query.next()) {
    CatalogueEntry entry;
    entry.id = query.int64(0);
    entry.name = query.text(1);
    entry.keytype = query.text(2);
    entry.url = query.text(3);
    entry.noreciprocal = query.text(4);
    entry.nouniversal = query.text(5);
    entry.total_codes = query.int64(6);
    rows.push_back(std::move(entry));
  }
  return rows;
}

std::optional<CatalogueEntry> CatalogueStore::find_listed_game(StoreConnection& connection,
                                                               std::int64_t id) {
  auto query = connection.query(
      "SELECT name, keytype, url, noreciprocal, nouniversal FROM games "
      "WHERE id = ?1 AND position IS NOT NULL");
  query.bind(1, id);
  if (!query.next()) return std::nullopt;
  CatalogueEntry entry;
  entry.id = id;
  entry.name = query.text(0);
  entry.keytype = query.text(1);
  entry.url = query.text(2);
  entry.noreciprocal = query.text(3);
  entry.nouniversal = query.text(4);
  return entry;
}

}  // namespace codeswap
