#pragma once
// Posted codes and the copies players made of them.

#include <array>
#include <atomic>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <shared_mutex>
#include <string>
#include <unordered_map>
#include <vector>

#include "service/store/catalogue_store.h"
#include "service/store/connection_pool.h"
#include "service/store/demo_code.h"
#include "service/thread_slots.h"

namespace codeswap {

class CodeStore {
 public:
  struct ListedCode {
    std::int64_t id = 0;
    std::int64_t game_id = 0;
    std::int64_t user_id = 0;
    std::string code;
  };

  // A code as the store holds it, for the operator.
  struct StoredCode {
    std::int64_t id = 0;
    std::string player;  // the address, or a demo player's name
    std::string code;
    std::int64_t submitted_at = 0;
  };

  struct RemovedCode {
    std::int64_t game_id = 0;
    std::int64_t copies = 0;  // the copies recorded of it, removed with it
  };

  // The answer to a post, as the protocol numbers it. A blocked player is not a valid user.
  enum class PostResult {
    Exists = 1,
    Blocked = 2,
    Inserted = 3,
    Updated = 4,
    Resubmitted = 5,
    NoGame = 0
  };
  struct PostOutcome {
    PostResult result = PostResult::NoGame;
    std::int64_t code_id = 0;
  };

  enum class CopyResult { Recorded, NoCode };

  struct DemoPlacement {
    int placed = 0;                 // new in the store
    int replaced = 0;               // the demo player's code for the game had another text
    std::vector<DemoCode> skipped;  // the text is already another player's code for the game
  };

  // Tells `catalogue` whenever the number of codes of a game changes.
  CodeStore(ConnectionPool& pool, CatalogueStore& catalogue) : pool_(pool), catalogue_(catalogue) {}

  // Writes one listed code as the reply shows it, marked "eachother" or not.
  using RowWriter = std::string (*)(const ListedCode& code, bool eachother);

  // Appends to `out` the codes of a listed game, top first, leaving out the asking player's own
  // (asker 0: nobody), written by `write` and separated by commas; answers how many, or
  // nothing when the game is not in the catalogue. Lists are asked for far more often than
  // codes change, so each game's top codes are kept, written once, until a post changes them,
  // and who copied a player's code until a copy changes it; nothing is kept while changes of
  // other instances may go by unheard (the pool's kept_is_current()).
  std::optional<std::size_t> append_listed(std::int64_t game_id, std::int64_t asker_id, int limit,
                                           RowWriter write, std::string& out);

  // The codes of a listed game as an unregistered player lists them (nobody left out, nothing
  // marked), from the same kept rows as append_listed with the same `write`; nothing when the
  // game is not in the catalogue.
  std::optional<std::vector<ListedCode>> public_codes(std::int64_t game_id, int limit,
                                                      RowWriter write);

  // Posts, updates or resubmits the player's code for a game. A code of the player's moves to
  // the top only when `repost` is asked and its cool-down is over. Whether the player is
  // blocked is read in the same transaction, so a block holds at once in every instance.
  PostOutcome post(std::int64_t user_id, std::int64_t game_id, const std::string& code, bool repost,
                   std::int64_t now, std::int64_t cooldown_seconds);

  // Makes sure each demo code is its demo player's code for its game, in one transaction, as
  // if posted in the given order (so the last is listed first). Demo players are created
  // validated and never get a pass; their names must not be addresses (the catalogue file
  // refuses those), so nobody can register one. Running it again with the same codes changes
  // nothing. The games must be in the store.
  DemoPlacement place_demo_codes(const std::vector<DemoCode>& codes, std::int64_t now);

  // Every code the store holds for a game, listed or not, top first; nothing when the store has
  // no such game.
  std::optional<std::vector<StoredCode>> stored_codes(std::int64_t game_id);

  // Removes a code and the copies recorded of it; nothing when there is no such code. Every
  // instance on the store stops listing it. Its id is kept, so that no other code gets it.
  std::optional<RemovedCode> remove(std::int64_t code_id, std::int64_t now);

  // Another service instance changed codes or copies: what is kept is read again.
  void changed_elsewhere() {
    ++version_;
    ++copies_version_;
  }

  // What one player's list depends on is kept apart from the others': a post moves on the
  // version of its game's rows only, a copy that of who copied the one code. Versions are
  // kept in stripes, so a lookup costs two loads and no lock.
  static constexpr std::size_t kVersionStripes = 4096;

  // Records, once, that the player copied this code of this game.
  CopyResult record_copy(std::int64_t copier_id, std::int64_t game_id, std::int64_t code_id,
                         std::int64_t now);

 private:
  struct KeptRows {
    RowWriter write = nullptr;
    bool listed = false;        // the game is in the catalogue the rows were read with
    bool noreciprocal = false;  // and is listed without "eachother" marks
    std::vector<ListedCode> codes;
    std::vector<std::string> marked;  // each code as written marked "eachother"
    // Every code unmarked, each followed by a comma, and where each one starts: a list with
    // nothing marked and nothing left out is one copy.
    std::string joined;
    std::vector<std::size_t> starts;  // one more than the codes: the end of `joined`
  };
  using Rows = std::shared_ptr<const KeptRows>;
  using Copiers = std::shared_ptr<const std::vector<std::int64_t>>;  // sorted
  struct KeptList {
    std::uint64_t version = 0;
    std::uint64_t catalogue_version = 0;
    int limit = 0;
    Rows rows;
  };
  using KeptCopiers = std::pair<std::uint64_t, Copiers>;  // copies version, copiers
  struct PairHash {
    std::size_t operator()(const std::pair<std::int64_t, std::int64_t>& key) const {
      return std::hash<std::uint64_t>{}(static_cast<std::uint64_t>(key.first) * 1000003u +
                                        static_cast<std::uint64_t>(key.second));
    }
  };
  // Both answer from what this thread keeps when it is current, else from what the store
  // keeps, else from the store; what they answer stays valid until this thread's next ask.
  const KeptRows& top_rows(std::int64_t game_id, int limit, RowWriter write);
  const std::vector<std::int64_t>& copiers_of_own_code(std::int64_t game_id, std::int64_t user_id);
  KeptList shared_top_rows(std::int64_t game_id, int limit, RowWriter write, std::uint64_t version,
                           std::uint64_t catalogue_version, bool keep,
                           const std::function<bool(const KeptList&)>& current);
  Copiers shared_copiers(std::pair<std::int64_t, std::int64_t> key, std::uint64_t version,
                         bool keep);

  using GamePlayer = std::pair<std::int64_t, std::int64_t>;
  static std::size_t stripe_of(std::int64_t game_id) {
    return static_cast<std::size_t>(game_id) % kVersionStripes;
  }
  static std::size_t stripe_of(const GamePlayer& key) { return PairHash{}(key) % kVersionStripes; }
  std::uint64_t rows_version(std::int64_t game_id) const {
    return version_.load() + game_versions_[stripe_of(game_id)].load();
  }
  std::uint64_t copiers_version(const GamePlayer& key) const {
    return copies_version_.load() + copier_versions_[stripe_of(key)].load();
  }
  void rows_changed(std::int64_t game_id) { ++game_versions_[stripe_of(game_id)]; }
  void copiers_changed(const GamePlayer& key) { ++copier_versions_[stripe_of(key)]; }

  ConnectionPool& pool_;
  CatalogueStore& catalogue_;
  std::atomic<std::uint64_t> version_{1};         // every game's rows: a change made elsewhere
  std::atomic<std::uint64_t> copies_version_{1};  // everyone's copiers: a change made elsewhere
  std::array<std::atomic<std::uint64_t>, kVersionStripes> game_versions_{};
  std::array<std::atomic<std::uint64_t>, kVersionStripes> copier_versions_{};
  std::shared_mutex kept_mutex_;  // every list reads, only a change writes
  std::unordered_map<std::int64_t, KeptList> kept_;
  std::map<std::pair<std::int64_t, std::int64_t>, KeptCopiers>
      kept_copiers_;  // game and player: who copied the player's code
  ThreadSlots<std::int64_t, KeptList> thread_kept_;
  ThreadSlots<std::pair<std::int64_t, std::int64_t>, KeptCopiers, 256, PairHash> thread_copiers_;
};

}  // namespace codeswap
