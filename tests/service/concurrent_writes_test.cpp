// Many players posting and copying at the same moment: nothing is lost, nothing doubled.

#include <atomic>
#include <barrier>

#include "tests/service/service_fixture.h"

namespace codeswap {
namespace {

// Lets 32 threads, one per player, post and copy against one service, then checks the totals in
// the store. A barrier splits the work into two phases: posting, which fills in the ids of the
// codes, and copying, which reads ids stored by other threads. Replies with a certain outcome are
// checked inside the threads, while the one that depends on who came first is judged after the
// join. SetUp lifts the limits so that refusals for too many requests do not mix in.
constexpr int kPlayers = 32;
constexpr int kCopiesEach = 8;

class ConcurrentWrites : public OnEveryStore<> {
 protected:
  void SetUp() override {
    ServiceFixture::SetUp();
    stop();
    lift_limits(config);
    start();
  }
  static std::string email(int i) { return "player" + std::to_string(i) + "@example.com"; }
};

TEST_P(ConcurrentWrites, ThirtyTwoPlayersPostAndCopyAtOnce) {
  std::vector<std::string> passes;
  for (int i = 0; i < kPlayers; ++i) passes.push_back(validated_pass(email(i)));

  // Sized before the threads start: each thread writes its own element, and no vector grows while
  // others use it.
  std::vector<std::string> code_ids(kPlayers);
  std::vector<int> shared_results(kPlayers);
  std::atomic<int> failures{0};
  std::barrier start_line(kPlayers);
  const auto check = [&](const Reply& reply, const char* member, int expected) {
    if (reply.status != 200 || reply.json.value(member, -1) != expected) {
      ++failures;
      ADD_FAILURE() << member << " " << expected << ": " << reply.status << " " << reply.body;
    }
  };

  std::vector<std::thread> threads;
  for (int i = 0; i < kPlayers; ++i) {
    threads.emplace_back([&, i] {
      const std::string me = email(i);
      start_line.arrive_and_wait();
      // Everyone posts at once: an own code, a code for a second game, and one code that all
      // of them try to claim.
      const Reply own = post_key(me, passes[i], "101", "P" + std::to_string(i), "0");
      check(own, "error", 3);
      code_ids[i] = std::to_string(own.json.value("id_codeadded", 0));
      check(post_key(me, passes[i], "103", "Q" + std::to_string(i), "0"), "error", 3);
      // Not checked here, because any one of the threads may win the claim; the results are
      // counted after the join.
      shared_results[i] = post_key(me, passes[i], "102", "SHARED", "0").json.value("error", -1);
      // The same barrier serves again for the second phase. Without this wait a thread could read
      // code_ids[j] before player j has stored it.
      start_line.arrive_and_wait();
      // Then copies (each twice) interleave with code changes.
      for (int k = 1; k <= kCopiesEach; ++k) {
        // The players form a ring: with k from 1 to 8, player 30 copies from 31 and then from 0 to
        // 6, never from themselves.
        const int j = (i + k) % kPlayers;
        for (int twice = 0; twice < 2; ++twice) {
          check(add_code(me, passes[i], "101", code_ids[i], "0", code_ids[j], "0"), "ok", 1);
        }
        // Falls after the fourth pair of copies, so code changes run while other threads are still
        // copying.
        if (k == kCopiesEach / 2) {
          check(post_key(me, passes[i], "103", "Q" + std::to_string(i) + "-2", "0"), "error", 4);
        }
      }
    });
  }
  for (auto& thread : threads) thread.join();

  EXPECT_EQ(failures.load(), 0);
  EXPECT_EQ(std::count(shared_results.begin(), shared_results.end(), 3), 1);
  EXPECT_EQ(std::count(shared_results.begin(), shared_results.end(), 1), kPlayers - 1);
  EXPECT_EQ(count("SELECT COUNT(*) FROM codes WHERE game_id = 101"), kPlayers);
  EXPECT_EQ(count("SELECT COUNT(*) FROM codes WHERE game_id = 103"), kPlayers);
  EXPECT_EQ(count("SELECT COUNT(*) FROM codes WHERE game_id = 103 AND code LIKE '%-2'"), kPlayers);
  EXPECT_EQ(count("SELECT COUNT(*) FROM codes WHERE game_id = 102"), 1);
  // 32 * 8 = 256 rows from 512 requests: the second copy of a pair answers ok but adds nothing.
  EXPECT_EQ(count("SELECT COUNT(*) FROM copies"), kPlayers * kCopiesEach);
  // Equal counts mean that no two codes were given the same place in the order, even when posted
  // at the same moment.
  EXPECT_EQ(count("SELECT COUNT(DISTINCT list_order) FROM codes"),
            count("SELECT COUNT(*) FROM codes"));

  // Each player was copied by the eight before them in the ring.
  for (int i = 0; i < kPlayers; ++i) {
    const Reply list = list_codes(email(i), passes[i], "101");
    // A player's own code is left out of their list, hence 31 and not 32.
    ASSERT_EQ(list.json["data"].size(), static_cast<std::size_t>(kPlayers - 1));
    int marked = 0;
    for (const auto& row : list.json["data"]) marked += row["eachother"].get<int>();
    EXPECT_EQ(marked, kCopiesEach) << email(i);
  }
}

CODESWAP_ON_EVERY_STORE(ConcurrentWrites);

}  // namespace
}  // namespace codeswap
