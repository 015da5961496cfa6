#pragma once
// The catalogue in the store: games (with their codes) and promotional entries, in order.

#include <atomic>
#include <cstdint>
#include <memory>
#include <mutex>
#include <optional>
#include <shared_mutex>
#include <string>
#include <vector>

#include "service/store/catalogue_entry.h"
#include "service/store/connection_pool.h"

namespace codeswap {

// What a replace changed, game by game, for the operator who loaded the file.
struct CatalogueChanges {
  struct Game {
    std::int64_t id = 0;
    std::int64_t codes = 0;  // the codes the store holds for it
  };
  std::vector<Game> added;     // new to the store
  std::vector<Game> returned;  // listed again, with the codes it kept
  std::vector<Game> changed;   // listed before and after, with another name, kind, URL or flag
  std::vector<Game> hidden;    // listed before, left out now: no longer listed, codes kept
  std::int64_t moved = 0;      // listed before and after, the same but at another place
  std::int64_t promotions_before = 0;
  std::int64_t promotions_after = 0;
  bool promotions_changed = false;
};

class CatalogueStore {
 public:
  explicit CatalogueStore(ConnectionPool& pool) : pool_(pool) {}

  // Makes the stored catalogue list exactly `entries`, in their order. Games keep their codes;
  // a game left out of `entries` stops being listed but keeps its codes for a later return.
  // Running it again with the same entries changes nothing.
  CatalogueChanges replace(const std::vector<CatalogueEntry>& entries);

  using Rows = std::shared_ptr<const std::vector<CatalogueEntry>>;

  // The listed rows in display order, each game with its number of codes. Every app start asks
  // for them, so they are kept until the catalogue or a count changes, and never while changes
  // of other instances may go by unheard.
  Rows list();

  // The listed rows as `write` puts them into a reply, written once per change: the catalogue
  // is read at every app start, and each change is read by many.
  using Writer = std::string (*)(const std::vector<CatalogueEntry>& rows);
  std::shared_ptr<const std::string> written(Writer write);

  // The listed game with this id, from the kept rows, or nothing.
  std::optional<CatalogueEntry> find_listed_game(std::int64_t id);

  // To be called after a change to the number of codes of a game has been committed.
  void counts_changed() { ++version_; }
  // Moves on with every change to what list() answers.
  std::uint64_t version() const { return version_.load(); }

  // The listed game with this id, read inside the caller's transaction, or nothing.
  static std::optional<CatalogueEntry> find_listed_game(StoreConnection& connection,
                                                        std::int64_t id);

 private:
  Rows kept_rows();
  std::vector<CatalogueEntry> read_rows();

  ConnectionPool& pool_;
  std::atomic<std::uint64_t> version_{1};
  std::shared_mutex mutex_;  // every list reads, only a change writes
  Rows rows_;
  std::uint64_t rows_version_ = 0;
  Writer writer_ = nullptr;
  std::shared_ptr<const std::string> text_;  // rows_ as writer_ wrote them
};

}  // namespace codeswap
