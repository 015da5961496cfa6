// Readers and writers of every action at once. Run under the ThreadSanitizer build too, where a
// kept list freed under a reader or an unguarded shared value shows up as a report.

#include <atomic>
#include <barrier>
#include <chrono>
#include <functional>

#include "tests/service/service_fixture.h"

namespace codeswap {
namespace {

constexpr int kPosters = 3;
constexpr int kPlayersPerPoster = 12;
constexpr int kRounds = 120;
constexpr auto kLongestRun = std::chrono::seconds(60);

class ConcurrentActions : public OnEveryStore<> {
 protected:
  void SetUp() override {
    ServiceFixture::SetUp();
    stop();
    lift_limits(config);
    start();
  }
  static std::string email(int poster, int player) {
    return "p" + std::to_string(poster) + "-" + std::to_string(player) + "@example.com";
  }
};

TEST_P(ConcurrentActions, EveryActionReadsAndWritesAtOnce) {
  std::vector<std::vector<std::string>> passes(kPosters);
  for (int p = 0; p < kPosters; ++p) {
    for (int i = 0; i < kPlayersPerPoster; ++i) passes[p].push_back(validated_pass(email(p, i)));
  }
  const std::string games[] = {"101", "102", "103"};

  std::atomic<int> writers_left{kPosters + 1};
  std::atomic<int> bad_replies{0};
  const auto deadline = std::chrono::steady_clock::now() + kLongestRun;
  const auto expect_ok = [&](const Reply& reply, const char* action) {
    if (reply.status == 200 && reply.json.is_object()) return;
    if (++bad_replies <= 5) ADD_FAILURE() << action << ": " << reply.status << " " << reply.body;
  };

  std::vector<std::function<void()>> jobs;
  // Posters insert a code for every game (each insert changes the catalogue's counts, so the
  // kept rows are replaced under the readers), then change and resubmit them.
  for (int p = 0; p < kPosters; ++p) {
    jobs.push_back([&, p] {
      for (int round = 0; round < kRounds && std::chrono::steady_clock::now() < deadline; ++round) {
        const int i = round % kPlayersPerPoster;
        const std::string& game = games[(round / kPlayersPerPoster) % 3];
        const std::string key = "K" + std::to_string(p) + "-" + std::to_string(round);
        expect_ok(post_key(email(p, i), passes[p][i], game, key, round % 2 ? "1" : "0"),
                  "PostYourKey");
      }
      --writers_left;
    });
  }
  // A copier copies whatever the public list shows.
  jobs.push_back([&] {
    for (int round = 0; round < kRounds && std::chrono::steady_clock::now() < deadline; ++round) {
      const Reply list = list_codes("Email", "0", "101");
      expect_ok(list, "ListFriendCodes");
      if (!list.json.is_object() || list.json["data"].empty()) continue;
      const auto& row = list.json["data"][round % list.json["data"].size()];
      expect_ok(add_code(email(0, round % kPlayersPerPoster), passes[0][round % kPlayersPerPoster],
                         "101", "0", "0", std::to_string(row["idd"].get<std::int64_t>()), "0"),
                "AddFriendCode");
    }
    --writers_left;
  });
  // Readers go on until the writers are done.
  const auto reader = [&](std::function<void(int)> read) {
    return [&, read] {
      for (int n = 0; writers_left > 0 && std::chrono::steady_clock::now() < deadline; ++n) {
        read(n);
      }
    };
  };
  for (int r = 0; r < 2; ++r) {
    jobs.push_back(reader([&](int) { expect_ok(get_list(), "GetList"); }));
    jobs.push_back(reader([&](int n) {
      const int p = n % kPosters;
      const int i = n % kPlayersPerPoster;
      expect_ok(list_codes(email(p, i), passes[p][i], games[n % 3]), "ListFriendCodes");
    }));
  }
  jobs.push_back(reader([&](int n) {
    expect_ok(check_email("new" + std::to_string(n) + "@example.com"), "CheckEmail");
    expect_ok(check_email(email(1, n % kPlayersPerPoster)), "CheckEmail");
  }));
  jobs.push_back(reader([&](int) {
    if (get("/health").status != 200 && ++bad_replies <= 5) ADD_FAILURE() << "health";
  }));

  std::barrier start_line(static_cast<std::ptrdiff_t>(jobs.size()));
  std::vector<std::thread> threads;
  for (auto& job : jobs) {
    threads.emplace_back([&] {
      start_line.arrive_and_wait();
      job();
    });
  }
  for (auto& thread : threads) thread.join();
  EXPECT_EQ(bad_replies.load(), 0);

  // The kept rows end up agreeing with the store.
  const Reply list = get_list();
  ASSERT_TRUE(list.json.is_object()) << list.body;
  for (const auto& row : list.json["data"]) {
    if (row["idd"] == "0") continue;
    const std::string id = row["idd"];
    EXPECT_EQ(row["totalcodes"].get<std::int64_t>(),
              count("SELECT COUNT(*) FROM codes WHERE game_id = " + id))
        << id;
  }
}

CODESWAP_ON_EVERY_STORE(ConcurrentActions);

}  // namespace
}  // namespace codeswap
